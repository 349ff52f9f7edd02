#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes` through a temporary file in the same folder
// renamed over it, so a crash, a full disk or a second instance never leaves it half
// written. Never falls back to truncating the old file in place. False, with the system's
// reason, when the folder takes no new file or the write fails.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString &reason);
