#include "util/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString SingleInstance::LockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Where the system has no runtime folder of its own, Qt names the home folder (Windows):
    // the user's temporary folder keeps the lock out of sight there.
    if (folder.isEmpty() || QDir(folder) == QDir::home())
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return QDir(folder).filePath(QStringLiteral("quillmere.lock"));
}

bool SingleInstance::Take(qint64 *holder)
{
    *holder = 0;
    const QString path = LockPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_lock = std::make_unique<QLockFile>(path);
    // A run lasts far longer than any age limit would allow: only a holder whose process
    // is gone makes the lock stale.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    QString host;
    QString application;
    if (m_lock->error() == QLockFile::LockFailedError)
        m_lock->getLockInfo(holder, &host, &application);
    m_lock.reset();
    return false;
}
