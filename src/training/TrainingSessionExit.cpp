// A run the process's exit cuts short still ends the way Escape ends it.
//
// A display that goes away does not ask: Qt's X11 plugin finds the connection broken and
// calls exit() from the event loop, and a logout closes the display a moment after its
// termination signal, in the middle of the stop that signal began. Either way the window's
// thread is inside exit() and no timer of the run fires again. So an exit handler, run on
// that thread while the run's state is still whole, hands what the radio is still owed to
// the link's thread, which plays it on timers of its own, and waits for it (bounded by the
// pauses themselves). The normal paths never get here: a run has ended, and its object
// been destroyed, before main() returns.

#include "training/TrainingSession.h"

#include "radio/K4Commands.h"
#include "radio/TcpClient.h"
#include "training/Delay.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cstdlib>

namespace {

// The run in progress, if any; only its own thread sets or reads it.
TrainingSession *g_guarded = nullptr;

} // namespace

void TrainingSession::GuardExit(bool on)
{
    if (on) {
        // Registered at the first run, after the link and what it uses exist, so the exit
        // handler runs before their static parts are torn down.
        [[maybe_unused]] static const bool registered =
            std::atexit(&TrainingSession::FinishRunBeforeExit) == 0;
        g_guarded = this;
    } else if (g_guarded == this) {
        g_guarded = nullptr;
    }
}

void TrainingSession::FinishRunBeforeExit()
{
    TrainingSession *run = g_guarded;
    // Another thread's exit: the run's state is not this thread's to read.
    if (!run || QThread::currentThread() != run->thread())
        return;
    g_guarded = nullptr;
    const QList<PacedLine> lines = run->StopLeft();
    if (!lines.isEmpty())
        run->m_link.PlayBeforeExit(lines);
}

QList<PacedLine> TrainingSession::StopLeft() const
{
    QList<PacedLine> lines;
    const qint64 nowNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
    const auto waitUntil = [&](qint64 deadlineNs) {
        if (deadlineNs > nowNs)
            lines.append({QString(), 0, int((deadlineNs - nowNs + 999'999) / 1'000'000)});
    };
    const auto paced = [&](const BandStep &step, int pauseMs) {
        const int ms = PacedInterval(pauseMs);
        lines.append({step.command, ms, ms});
    };

    QList<BandStep> restores;
    if (st.Life() == RunLife::Running) {
        // As Stop() would: the carrier off at once, also in a dry run.
        if (!m_link.Connected())
            return {};
        lines.append({StopTransmit, 0, 0});
        if (st.TestMode || !m_linkUp)
            return lines;
        if (m_carrierUnidentified) {
            const BandStep ident = IdentStep(st.Checked);
            paced(ident, ident.pauseMs);
        } else {
            waitUntil(m_identEndsNs);
        }
        restores = RestoreSteps(st, true);
    } else if (st.Life() == RunLife::Stopping && !st.TestMode && m_linkUp &&
               m_phase == Phase::StopRestores) {
        // The pause of the line that went out last (the identification or a restore) is
        // let run out before the next one.
        if (m_pace.isActive())
            waitUntil(m_pauseEndsNs);
        restores = m_k < 0 ? RestoreSteps(st, true) : m_restores.mid(m_k);
    } else {
        return {};
    }
    for (const BandStep &step : std::as_const(restores)) {
        if (step.sent)
            paced(step, step.pauseMs);
    }
    return lines;
}
