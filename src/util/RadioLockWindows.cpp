#include "util/RadioLock.h"

#include <QDir>
#include <QLockFile>

// QLockFile keeps the file open without sharing it while it holds it, and takes over the
// file of a holder whose process is gone.

QString RadioLock::SharedFolder()
{
    return QDir::tempPath();
}

RadioLock::Outcome RadioLock::Take(const QString &, const QString &address, quint16 port)
{
    Release();
    m_holder = 0;
    m_problem.clear();
    auto file = std::make_unique<QLockFile>(PathFor(address, port));
    // A run lasts far longer than any age limit would allow: only a holder whose process
    // is gone makes the lock stale.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        m_file = std::move(file);
        return Outcome::Taken;
    }
    if (file->error() == QLockFile::LockFailedError) {
        QString host;
        QString application;
        file->getLockInfo(&m_holder, &host, &application);
        return Outcome::Held;
    }
    return Fail(file->error() == QLockFile::PermissionError
                    ? QStringLiteral("no file may be made there")
                    : QStringLiteral("the system refused it"));
}

void RadioLock::Release()
{
    m_file.reset();
}
