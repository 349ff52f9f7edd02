#pragma once

#include <atomic>
#include <cstdint>

// The one value the crash handlers read; lock-free so a signal handler may load it.
namespace CrashStop {
extern std::atomic<std::intptr_t> g_descriptor;
static_assert(std::atomic<std::intptr_t>::is_always_lock_free);
// Installs the handlers of this system (CrashStopUnix.cpp or CrashStopWindows.cpp).
void InstallHandlers();
} // namespace CrashStop
