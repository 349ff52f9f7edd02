#pragma once

// What the system sends when it wants the program to end, as this platform delivers it:
// an object whose terminationRequested() signal arrives on the user-interface thread.
#ifdef QUILLMERE_WINDOWS
#include "app/WindowsTermination.h"
using TerminationRequests = WindowsTermination;
#else
#include "app/UnixSignals.h"
using TerminationRequests = UnixSignals;
#endif
