#pragma once

#include <QByteArray>
#include <QString>

// Writing the files the program keeps or the operator saves. A write lands only on a
// regular file or where there is none yet: a link is followed when it ends at a regular
// file (an operator may keep a file in a linked folder, or link the file itself), and a
// FIFO, a device, a folder, or a link to one of them or to nothing is neither opened nor
// replaced. Renaming a new file over a device node would replace the node, and opening a
// FIFO for writing waits for a reader.

// The path a write to `path` lands on: `path` itself when nothing is there yet or it is a
// regular file, or the regular file a link there ends at. Empty when it may not be
// written, with the reason in `reason` ("it is a FIFO, not a regular file"), for a message
// that names the path.
QString WritableTarget(const QString &path, QString &reason);

// Replaces the file at WritableTarget(path) with `bytes` in one step (WriteFileAtomically).
// False, with the reason, when the target may not be written or the write fails.
bool WriteRegularFile(const QString &path, const QByteArray &bytes, QString &reason);
