// Every platform: the window's one face of the termination requests; the backend is
// UnixSignals or WindowsTermination, as the system it is built for has it.

#pragma once

// What the system sends when it wants the program to end, as this platform delivers it:
// an object whose terminationRequested() signal arrives on the user-interface thread.
#ifdef QUILLMERE_WINDOWS
#include "app/platform/WindowsTermination.h"
using TerminationRequests = WindowsTermination;
#else
#include "app/platform/UnixSignals.h"
using TerminationRequests = UnixSignals;
#endif
