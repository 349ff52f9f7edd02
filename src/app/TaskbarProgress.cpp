/*
 * Keeps a progress value between zero and a maximum and passes both to publish() after every set,
 * which does nothing in this base class.
 */
#include "app/TaskbarProgress.h"

#include "app/LauncherEntryProgress.h"

#include <algorithm>

void TaskbarProgress::setMaximum(int maximum)
{
    // A negative maximum becomes 0, since std::clamp is undefined when its upper bound is below
    // its lower.
    m_maximum = std::max(0, maximum);
    // Lowering the maximum pulls the value down: 8 of 10 becomes 5 of 5 after setMaximum(5).
    m_value = std::clamp(m_value, 0, m_maximum);
    publish(m_value, m_maximum);
}

void TaskbarProgress::setValue(int value)
{
    m_value = std::clamp(value, 0, m_maximum);
    publish(m_value, m_maximum);
}

void TaskbarProgress::publish(int, int) {}

std::unique_ptr<TaskbarProgress> CreateTaskbarProgress()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return std::make_unique<LauncherEntryProgress>();
#else
    return std::make_unique<TaskbarProgress>();
#endif
}
