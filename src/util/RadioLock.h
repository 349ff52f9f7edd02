#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One run per radio, whichever copy of the program and whichever user starts it: two runs
// on one radio end each other's carriers, and a second copy's stop line cuts the first
// one's. The lock is a file named for the radio's resolved address, in a folder every copy
// of every user finds whatever its environment (SharedFolder). The system lets go of it
// when its holder ends, so a copy that crashed leaves nothing that blocks the next run.
// RadioLockUnix.cpp and RadioLockWindows.cpp hold the two ways of taking it.
class RadioLock
{
public:
    explicit RadioLock(QString folder = SharedFolder());
    ~RadioLock();
    RadioLock(const RadioLock &) = delete;
    RadioLock &operator=(const RadioLock &) = delete;

    // The system's temporary folder, the same for every user and environment.
    static QString SharedFolder();
    // The lock file of the radio at `address` and `port` in this lock's folder.
    QString PathFor(const QString &address, quint16 port) const;

    enum class Outcome
    {
        Taken,
        Held,   // another run holds it: Holder() names its process
        Failed, // the lock could not be made: Problem() says why, naming the folder
    };
    // Takes the lock of the radio at the resolved `address` and `port` for as long as this
    // object lives or until Release. `typed` is the address as the operator typed it, kept
    // in the file for whoever finds the lock held.
    Outcome Take(const QString &typed, const QString &address, quint16 port);
    void Release();

    // The holding copy's process, 0 when it cannot be told.
    qint64 Holder() const { return m_holder; }
    QString Problem() const { return m_problem; }

private:
    Outcome Fail(const QString &why);

    QString m_folder;
    qint64 m_holder = 0;
    QString m_problem;
    int m_fd = -1;                     // Unix: the locked file
    std::unique_ptr<QLockFile> m_file; // Windows
};
