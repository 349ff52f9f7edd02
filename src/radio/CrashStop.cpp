#include "radio/CrashStop.h"

#include "radio/CrashStopShared.h"

#include <mutex>

namespace CrashStop {

std::atomic<std::intptr_t> g_descriptor{-1};

void Arm(std::intptr_t descriptor)
{
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    g_descriptor.store(descriptor);
}

void Disarm()
{
    g_descriptor.store(-1);
}

std::intptr_t Armed()
{
    return g_descriptor.load();
}

} // namespace CrashStop
