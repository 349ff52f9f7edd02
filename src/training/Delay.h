#pragma once

#include <QDeadlineTimer>
#include <QtGlobal>

#include <functional>

// The paced wait between radio commands, and the flags that may cut it short.
//
// Everything runs on the user-interface thread: Delay processes window events while it
// waits, so key handlers, timers and menu commands run nested inside it, and any of them
// may set ForceNext or Quit to end the wait at once. It blocks in the event dispatcher
// (never spins) until an event arrives or the deadline passes; the last fraction of a
// millisecond, shorter than the event loop's timers can wait, is slept.
struct PaceFlags
{
    bool Quit = false;           // the run was aborted: every further step does nothing
    bool TestMode = false;       // dry run: nothing is sent, every wait is a thousandth
    bool ForceNext = false;      // end the wait in progress
    bool AllowForceNext = false; // the space bar may end the current wait
};

// Waits Milliseconds (a thousandth of that, integer division, in dry-run mode) while
// processing events; returns early once flags.ForceNext or flags.Quit is set.
void Delay(int Milliseconds, const PaceFlags &flags);
// The same wait up to `deadline`, as it stands (no shortening): the rest of a pause that
// began earlier.
void DelayUntil(const QDeadlineTimer &deadline, const PaceFlags &flags);

// How long the wait's timer is set for when `remainingNs` are left: a little early on long
// rests (the kernel may let a timed wait run late by up to 1 % of it), the whole
// milliseconds on short ones, 0 when less than one is left (the wait sleeps that out).
int WakeAfterMs(qint64 remainingNs);

// Test-only seams. Every wait, and the reply-watch intervals that must keep pace with
// them, are divided by `divisor` (1 restores real time); an observer sees each wait as
// requested. The code path stays the production one.
void SetDelayDivisorForTests(int divisor);
// An interval of the polling timers that run inside the waits, shortened alike (at least 1 ms).
int PacedInterval(int Milliseconds);
void SetDelayObserverForTests(std::function<void(int Milliseconds)> observer);
// What every wait and pause is divided by (1 outside the tests).
int DelayDivisor();
// A run's pause of `Milliseconds` (as its table gives it) begins: the observer sees it.
void ObservePause(int Milliseconds);
