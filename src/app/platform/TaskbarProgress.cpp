// Every platform: the window's one face of the taskbar progress; the backend is the one of
// the system it is built for (Windows' taskbar list, the Unix desktops' launcher entry).

#include "app/platform/TaskbarProgress.h"

#ifdef QUILLMERE_WINDOWS
#include "app/platform/WindowsTaskbarProgress.h"
#elif defined(QUILLMERE_LAUNCHER_ENTRY)
#include "app/platform/LauncherEntryProgress.h"
#endif

#include <QWidget>

#include <algorithm>

void TaskbarProgress::setMaximum(int maximum)
{
    m_maximum = std::max(0, maximum);
    m_value = std::clamp(m_value, 0, m_maximum);
    publish(m_value, m_maximum);
}

void TaskbarProgress::setValue(int value)
{
    m_value = std::clamp(value, 0, m_maximum);
    publish(m_value, m_maximum);
}

void TaskbarProgress::publish(int, int) {}

std::unique_ptr<TaskbarProgress> CreateTaskbarProgress([[maybe_unused]] QWidget *window)
{
#ifdef QUILLMERE_WINDOWS
    return std::make_unique<WindowsTaskbarProgress>(
        [window] { return static_cast<std::uintptr_t>(window->winId()); });
#elif defined(QUILLMERE_LAUNCHER_ENTRY)
    return std::make_unique<LauncherEntryProgress>();
#else
    return std::make_unique<TaskbarProgress>();
#endif
}
