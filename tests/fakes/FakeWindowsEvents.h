#pragma once

// What Windows would deliver, for the stand-ins in FakeWindowsCloseEvents.cpp that let the
// Qt side of WindowsTermination run in the Linux tests.

// A window message saying the session is ending now.
void *SessionEndMessage();
// Ctrl+C in the console: the installed watch's request runs on a thread of its own, as the
// system runs console handlers.
void RaiseConsoleControl();
