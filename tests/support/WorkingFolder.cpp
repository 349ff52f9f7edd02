/*
 * Saves the current folder before switching, by member order, and restores it on destruction.
 */
#include "support/WorkingFolder.h"

#include <QDir>

WorkingFolder::WorkingFolder(const QString &folder)
    : m_previous(QDir::currentPath()), m_entered(QDir::setCurrent(folder))
{
}

WorkingFolder::~WorkingFolder()
{
    QDir::setCurrent(m_previous);
}
