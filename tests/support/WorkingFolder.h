#pragma once

#include <QString>

// Makes `folder` the working folder for as long as it lives, and puts the previous one
// back however the test function is left (a failed check returns at once). Declare it
// after the QTemporaryDir it enters, so that the folder is left before it is removed.
class WorkingFolder
{
public:
    explicit WorkingFolder(const QString &folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    // False when the folder could not be entered (the test then runs where it was).
    bool entered() const { return m_entered; }

private:
    QString m_previous;
    bool m_entered;
};
