// Windows only: built into the Windows program; on Linux the windows_cross_compile check
// compiles it, and tests/fakes stands in for it under WindowsTermination.

#pragma once

#include <functional>

// The two ways Windows asks a running program to end, free of Qt so they are compiled and
// checked on any build machine. WindowsTermination turns both into one Qt signal.

// Ctrl+C, Ctrl+Break and the close button of the console the program runs in. `request`
// runs on a thread the system starts for the event, so it may only hand the request over
// to the user-interface thread. After a console close the system ends the process as soon
// as the handler returns, so for that event the handler returns only once this watch is
// destroyed, which the program does after its close sequence. One watch at a time: a second
// one stays uninstalled.
class ConsoleControlWatch
{
public:
    explicit ConsoleControlWatch(std::function<void()> request);
    ~ConsoleControlWatch();
    ConsoleControlWatch(const ConsoleControlWatch &) = delete;
    ConsoleControlWatch &operator=(const ConsoleControlWatch &) = delete;

    bool isInstalled() const { return m_installed; }

private:
    std::function<void()> m_request;
    bool m_installed = false;
};

// True when `nativeMessage` (a window message, as the event loop hands it to native event
// filters) says the session is ending now; false for every other message, the end of a
// cancelled logoff or shutdown included.
bool IsSessionEndMessage(const void *nativeMessage);
