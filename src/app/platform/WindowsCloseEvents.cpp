// Windows only: built into the Windows program; on Linux the windows_cross_compile check
// compiles it, and tests/fakes stands in for it under WindowsTermination.

#include "app/platform/WindowsCloseEvents.h"

#include <windows.h>

#include <utility>

namespace {

// The handler thread and the user-interface thread meet here.
SRWLOCK g_lock = SRWLOCK_INIT;
std::function<void()> *g_request = nullptr;
// Set when the installed watch goes away. Never closed: a handler may still be waiting on
// it while the process ends.
HANDLE g_released = nullptr;

BOOL WINAPI OnConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    AcquireSRWLockExclusive(&g_lock);
    const bool watched = g_request != nullptr;
    if (watched)
        (*g_request)();
    ReleaseSRWLockExclusive(&g_lock);
    if (!watched)
        return FALSE;
    if (event == CTRL_CLOSE_EVENT)
        WaitForSingleObject(g_released, INFINITE);
    return TRUE;
}

} // namespace

ConsoleControlWatch::ConsoleControlWatch(std::function<void()> request)
    : m_request(std::move(request))
{
    AcquireSRWLockExclusive(&g_lock);
    if (!g_request) {
        if (!g_released)
            g_released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (g_released && ResetEvent(g_released) && SetConsoleCtrlHandler(OnConsoleControl, TRUE)) {
            g_request = &m_request;
            m_installed = true;
        }
    }
    ReleaseSRWLockExclusive(&g_lock);
}

ConsoleControlWatch::~ConsoleControlWatch()
{
    if (!m_installed)
        return;
    AcquireSRWLockExclusive(&g_lock);
    g_request = nullptr;
    ReleaseSRWLockExclusive(&g_lock);
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    SetEvent(g_released);
}

bool IsSessionEndMessage(const void *nativeMessage)
{
    const auto *message = static_cast<const MSG *>(nativeMessage);
    return message && message->message == WM_ENDSESSION && message->wParam != FALSE;
}
