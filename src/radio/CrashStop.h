#pragma once

#include <cstdint>

// A crash must not leave the radio keyed. While armed, a fatal signal (SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE, SIGILL) or, on Windows, an exception nobody handles writes the
// stop-transmit line straight to the link's socket before the process dies; the signal is
// then raised again with its default action, so the crash itself still happens as before.
//
// The link arms it once it has keyed the radio since it connected, and disarms it when the
// link closes: a copy that only talked to the radio stops nothing of another program's.
// Only the socket's descriptor is kept (in an atomic), so the handler needs no lock and
// calls nothing but the system's write.
namespace CrashStop {

// The line the handler writes.
inline constexpr char Line[] = "TU0;LK0;\r\n";

// Installs the handlers (once per process; later calls do nothing) and keeps `descriptor`
// for them.
void Arm(std::intptr_t descriptor);
void Disarm();
// The descriptor the handlers would write to, or -1.
std::intptr_t Armed();

} // namespace CrashStop
