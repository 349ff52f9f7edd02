#include "training/Delay.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
int g_divisor = 1;
std::function<void(int)> g_observer;
} // namespace

void SetDelayObserverForTests(std::function<void(int)> observer)
{
    g_observer = std::move(observer);
}

int PacedInterval(int Milliseconds)
{
    return Milliseconds / g_divisor > 0 ? Milliseconds / g_divisor : 1;
}

int DelayDivisor()
{
    return g_divisor;
}

void ObservePause(int Milliseconds)
{
    if (g_observer)
        g_observer(Milliseconds);
}

void SetDelayDivisorForTests(int divisor)
{
    g_divisor = divisor > 0 ? divisor : 1;
}

void Delay(int Milliseconds, const PaceFlags &flags)
{
    if (g_observer)
        g_observer(Milliseconds);
    if (flags.TestMode)
        Milliseconds /= 1000;
    Milliseconds /= g_divisor;
    if (Milliseconds <= 0)
        return;

    DelayUntil(QDeadlineTimer(Milliseconds, Qt::PreciseTimer), flags);
}

void DelayUntil(const QDeadlineTimer &deadline, const PaceFlags &flags)
{
    // The single-shot precise timer is the "event that is never signalled" of the wait:
    // it only makes sure the blocked dispatcher wakes in time. The kernel lets an ordinary
    // process's timed poll end up to 0.1 % late (1 % when it runs niced), which is 10 ms
    // on a 10 s carrier, so the timer is set a little early and then re-armed for the
    // rest: the wait ends within about a millisecond of its deadline without spinning.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, [] {});

    while (!deadline.hasExpired()) {
        const qint64 remainingNs = deadline.remainingTimeNSecs();
        const int wakeMs = WakeAfterMs(remainingNs);
        if (wakeMs == 0) {
            // Less than the event loop's millisecond timers can wait: sleep it out.
            std::this_thread::sleep_for(std::chrono::nanoseconds(remainingNs));
            break;
        }
        wake.start(wakeMs);
        // Blocks until at least one event arrives, then handles what is pending. A
        // handler run in here may set ForceNext or Quit; both are looked at right after.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (flags.ForceNext || flags.Quit)
            break;
    }
}

int WakeAfterMs(qint64 remainingNs)
{
    const qint64 remainingMs = std::max<qint64>(0, remainingNs) / 1'000'000;
    // Early by the kernel's largest slack and a millisecond more; short rests are waited in
    // whole milliseconds (their slack is tiny), and what is left below one is slept.
    const qint64 early = remainingMs / 100 + 1;
    return static_cast<int>(remainingMs > 20 ? remainingMs - early : remainingMs);
}
