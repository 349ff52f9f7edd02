#include "radio/CrashStop.h"
#include "radio/CrashStopShared.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Only what is async-signal-safe: an atomic load, write(2), signal(2) and raise(3).
extern "C" void StopAndDie(int signalNumber)
{
    const std::intptr_t descriptor = CrashStop::g_descriptor.exchange(-1);
    if (descriptor >= 0) {
        // A partial or failed write cannot be helped here; errno is the crash's business.
        const int savedErrno = errno;
        [[maybe_unused]] const ssize_t written =
            ::write(static_cast<int>(descriptor), CrashStop::Line, sizeof CrashStop::Line - 1);
        errno = savedErrno;
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

} // namespace

void CrashStop::InstallHandlers()
{
    struct sigaction action = {};
    action.sa_handler = StopAndDie;
    sigemptyset(&action.sa_mask);
    // A stack overflow has no stack left for the handler; the signal stack, if any, is used.
    action.sa_flags = SA_ONSTACK;
    for (const int signalNumber : kFatalSignals)
        sigaction(signalNumber, &action, nullptr);
}
