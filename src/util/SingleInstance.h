#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// One copy of the program per user: two copies on one radio would end each other's
// carriers. The lock is a file in the user's runtime folder; a copy that crashed leaves
// it behind, and the next start takes it over (its process is gone).
class SingleInstance
{
public:
    // The lock file's path for this user.
    static QString LockPath();
    // Takes the lock for as long as this object lives. False when a running copy holds
    // it; *holder then names that copy's process (0 if it cannot be told).
    bool Take(qint64 *holder);

private:
    std::unique_ptr<QLockFile> m_lock;
};
