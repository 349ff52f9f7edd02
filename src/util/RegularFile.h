#pragma once

#include <QByteArray>
#include <QString>

// Reading and overwriting a file that must be a regular one: a FIFO, a device or a link to
// one with its name is never waited for, read or written. RegularFileUnix.cpp and
// RegularFileWindows.cpp hold the two ways of making sure.

class QFile;

// Opens the file for reading into `file`. False when it cannot be opened or is not a
// regular file.
bool OpenRegularFileForReading(QFile &file, const QString &path);

// Overwrites the existing regular file, then cuts it to the new length: until the cut the
// file is never shorter than before, and overwriting needs no new room on the disk.
bool OverwriteRegularFile(const QString &path, const QByteArray &bytes);

// What is at `path` instead of a regular file, for a message ("a FIFO", "a device", "a
// folder"); empty when it cannot be told.
QString NotRegularKind(const QString &path);
