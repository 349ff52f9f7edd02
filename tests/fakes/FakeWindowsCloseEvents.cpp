// Stand-ins for the two Win32 leaves of WindowsTermination (the real ones are in
// src/app/platform/WindowsCloseEvents.cpp and are cross-compiled by the
// windows_cross_compile check).

#include "app/platform/WindowsCloseEvents.h"
#include "fakes/FakeWindowsEvents.h"

#include <thread>
#include <utility>

namespace {

std::function<void()> *g_request = nullptr;
int g_sessionEnd = 0;

} // namespace

ConsoleControlWatch::ConsoleControlWatch(std::function<void()> request)
    : m_request(std::move(request))
{
    if (!g_request) {
        g_request = &m_request;
        m_installed = true;
    }
}

ConsoleControlWatch::~ConsoleControlWatch()
{
    if (m_installed)
        g_request = nullptr;
}

bool IsSessionEndMessage(const void *nativeMessage)
{
    return nativeMessage == &g_sessionEnd;
}

void *SessionEndMessage()
{
    return &g_sessionEnd;
}

void RaiseConsoleControl()
{
    std::thread([] {
        if (g_request)
            (*g_request)();
    }).join();
}
