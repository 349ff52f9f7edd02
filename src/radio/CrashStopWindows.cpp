#include "radio/CrashStop.h"
#include "radio/CrashStopShared.h"

#include <csignal>

// Brings <windows.h> in after itself, as it must come first.
#include <winsock2.h>

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER g_previous = nullptr;

// Runs on the crashing thread with the process in an unknown state: only an atomic load
// and send(), no allocation, no lock.
void SendStopLine()
{
    const std::intptr_t descriptor = CrashStop::g_descriptor.exchange(-1);
    if (descriptor >= 0)
        send(static_cast<SOCKET>(descriptor), CrashStop::Line,
             static_cast<int>(sizeof CrashStop::Line - 1), 0);
}

LONG WINAPI StopAndDie(EXCEPTION_POINTERS *exception)
{
    SendStopLine();
    return g_previous ? g_previous(exception) : EXCEPTION_CONTINUE_SEARCH;
}

// abort() and a failed assertion end the process through SIGABRT, not an exception.
extern "C" void StopAndAbort(int signalNumber)
{
    SendStopLine();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

} // namespace

void CrashStop::InstallHandlers()
{
    g_previous = SetUnhandledExceptionFilter(StopAndDie);
    std::signal(SIGABRT, StopAndAbort);
}
