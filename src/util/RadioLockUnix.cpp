#include "util/RadioLock.h"

#include <QFile>
#include <QLockFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// A lock the kernel holds (flock) rather than a file whose existence is the lock: it ends
// with its holder, so no stale file of another user, which a sticky temporary folder would
// not let us remove, can block a run.

QString RadioLock::SharedFolder()
{
    // Not TMPDIR: a copy started with another one would not find the lock.
    return QStringLiteral("/tmp");
}

namespace {

int OpenLockFile(const QByteArray &path, bool &created)
{
    // Never through a link another user planted, and never waiting on a FIFO.
    const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    created = false;
    // An existing file is opened without O_CREAT, which a protected sticky folder refuses
    // for a file of another user.
    int fd = ::open(path.constData(), flags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.constData(), flags | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST)
            fd = ::open(path.constData(), flags);
    }
    // Another user's file we may not write is still ours to lock.
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.constData(), (flags & ~O_ACCMODE) | O_RDONLY);
    return fd;
}

qint64 PidIn(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    bool ok = false;
    const qint64 pid = QByteArray(text, int(n)).split('\n').value(0).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

} // namespace

RadioLock::Outcome RadioLock::Take(const QString &typed, const QString &address, quint16 port)
{
    Release();
    m_holder = 0;
    m_problem.clear();
    const QString path = PathFor(address, port);
    bool created = false;
    const int fd = OpenLockFile(QFile::encodeName(path), created);
    if (fd < 0)
        return Fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info;
    // A second name of another file would have that file's content replaced by ours.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        ::close(fd);
        return Fail(QStringLiteral("\"%1\" is not a lock file of this program").arg(path));
    }
    // Every user's copy writes its process into the file when it holds the lock.
    if (created)
        ::fchmod(fd, 0666);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            m_holder = PidIn(fd);
        ::close(fd);
        if (error != EWOULDBLOCK)
            return Fail(QString::fromLocal8Bit(std::strerror(error)));
        return Outcome::Held;
    }
    const QByteArray note = QByteArray::number(qint64(::getpid())) + '\n' + typed.toUtf8() + '\n';
    // A file we may not write loses only the holder's name: the lock itself holds.
    const bool noted = ::ftruncate(fd, 0) == 0 &&
                       ::pwrite(fd, note.constData(), size_t(note.size()), 0) == note.size();
    Q_UNUSED(noted)
    m_fd = fd;
    return Outcome::Taken;
}

void RadioLock::Release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
