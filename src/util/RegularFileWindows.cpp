#include "util/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Windows keeps pipes out of the file system's folders, and its device names (CON, NUL,
// COM1, ...) are no regular files to QFileInfo, so the check comes before the open.

bool ReadRegularFileHead(const QString &path, qsizetype limit, QByteArray &bytes, bool &cut)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return false;
    cut = bytes.size() > limit;
    bytes.truncate(std::min(bytes.size(), limit));
    return true;
}

bool OverwriteRegularFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ReadWrite, because WriteOnly would empty the file first.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadWrite))
        return false;
    // Handed to the system, not forced onto the disk as on Unix: Qt offers no such call.
    bool ok = file.write(bytes) == bytes.size() && file.flush() && file.resize(bytes.size());
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}
