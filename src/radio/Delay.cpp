#include "radio/Delay.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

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

    // The single-shot precise timer is the "event that is never signalled" of the wait:
    // it only makes sure the blocked dispatcher wakes at the deadline.
    QDeadlineTimer deadline(Milliseconds, Qt::PreciseTimer);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, [] {});
    wake.start(Milliseconds);

    while (!deadline.hasExpired()) {
        // Blocks until at least one event arrives, then handles what is pending. A
        // handler run in here may set ForceNext or Quit; both are looked at right after.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (flags.ForceNext || flags.Quit)
            break;
    }
}
