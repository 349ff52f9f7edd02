#include "util/RegularFile.h"

#include <QFile>
#include <QFileInfo>

// Windows keeps pipes out of the file system's folders, and its device names (CON, NUL,
// COM1, ...) are no regular files to QFileInfo, so the check comes before the open.

bool OpenRegularFileForReading(QFile &file, const QString &path)
{
    file.setFileName(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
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

QString NotRegularKind(const QString &path)
{
    return QFileInfo(path).isDir() ? QStringLiteral("a folder") : QString();
}
