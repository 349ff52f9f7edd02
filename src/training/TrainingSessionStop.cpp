// Every way a run stops, the space bar's skip, and what a stopped run owes the radio.

#include "training/TrainingSession.h"

#include "radio/K4Commands.h"
#include "radio/TcpClient.h"
#include "training/Delay.h"

#include <QDeadlineTimer>

#include <utility>

namespace {

// What differs between the ways a run stops.
struct StopRule
{
    bool writesStopLine; // the carrier goes off from here ("TU0;LK0;"), logged with the notice
    bool putsBack;       // the ID owed and the restores go out
};

StopRule RuleFor(StopReason reason)
{
    switch (reason) {
    case StopReason::TransmitTimeOut: // the link already sent the stop line
        return {false, true};
    case StopReason::LinkLost: // nothing reaches the radio any more
        return {false, false};
    default:
        return {true, true};
    }
}

} // namespace

bool TrainingSession::TerminateProc(StopReason reason)
{
    switch (st.Life()) {
    case RunLife::Running:
        Stop(reason);
        return false;
    case RunLife::Idle:
        // The log takes Escape from the start, before any run: with a link the carrier
        // stop goes out; no run changed anything to put back.
        if (m_link.Connected()) {
            StopTransmitNow(QStringLiteral("PROCESS TERMINATED."));
            return true;
        }
        return false;
    case RunLife::Stopping:
    case RunLife::Closing:
        // A second Escape while the settings are being put back, or after, changes nothing.
        return false;
    }
    return false;
}

void TrainingSession::Stop(StopReason reason)
{
    if (st.Life() != RunLife::Running)
        return;
    m_stopReason = reason;
    st.SetLife(RunLife::Stopping);
    // The pause in progress ends, and what its step would have done after it is not done.
    m_pace.stop();
    m_after = {};
    if (m_asking) {
        m_asking = false;
        m_display.CancelQuestion();
    }
    const StopRule rule = RuleFor(reason);
    if (rule.writesStopLine)
        StopTransmitNow(QStringLiteral("PROCESS TERMINATED."));
    CarrierEnded(reason == StopReason::TransmitTimeOut ? StopResult::TimedOut
                                                       : StopResult::Stopped);
    m_refusals.Clear();
    m_holdQueries.clear();
    m_holdUntilNs = 0;
    m_held = false;
    // Once the link is lost nothing more is logged, sent or waited for.
    m_phase = rule.putsBack && (st.TestMode || m_linkUp) ? Phase::StopIdent : Phase::StopEnd;
    m_stepStartNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
    Walk();
}

// The stop's own lines go out with their whole pauses and a pace of their own: nothing
// ends them early but a lost link.
PaceFlags TrainingSession::StopPace() const
{
    PaceFlags pace;
    pace.TestMode = st.TestMode;
    return pace;
}

bool TrainingSession::StopStep()
{
    switch (m_phase) {
    case Phase::StopIdent:
        m_phase = Phase::StopRestores;
        m_restores.clear();
        m_k = -1;
        // One identification per carrier: a carrier cut short gets its own, and one already
        // going out is let finish before anything else is sent.
        if (m_carrierUnidentified)
            SendIdentification(IdentStep(st.Checked), StopPace());
        else if (m_identEndsNs > QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs())
            ArmUntil(m_identEndsNs);
        return true;
    case Phase::StopRestores: {
        if (m_k < 0) {
            m_restores = RestoreSteps(st, true);
            m_k = 0;
        }
        if (!st.TestMode && !m_linkUp) {
            m_phase = Phase::StopEnd;
            return true;
        }
        if (m_k >= m_restores.size()) {
            // Whatever the run was asking the radio, it no longer waits for the answer.
            StopWatchingTimer();
            m_phase = Phase::StopEnd;
            return true;
        }
        const BandStep step = m_restores.at(m_k++);
        if (step.sent && SendPaced(step.description, step.command, step.pauseMs, StopPace(), &step))
            m_after = [this, step] { NoteRestored(step); };
        return true;
    }
    case Phase::StopEnd:
        // Ended from the event loop, never inside whatever handler stopped the run.
        m_phase = Phase::Ended;
        m_pauseEndsNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
        m_pace.start(0);
        return true;
    case Phase::Ended:
        EndRun();
        return false;
    default:
        return false;
    }
}

void TrainingSession::SendIdentification(const BandStep &ident, const PaceFlags &pace)
{
    m_carrierUnidentified = false;
    const int ms = PacedInterval(st.TestMode ? ident.pauseMs / 1000 : ident.pauseMs);
    m_identEndsNs =
        QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs() + qint64(ms) * 1'000'000;
    SendPaced(ident.description, ident.command, ident.pauseMs, pace, &ident);
}

void TrainingSession::ForceNextProc()
{
    if (st.Quit || st.ForceNext || !st.AllowForceNext)
        return;
    StopTransmitNow(QStringLiteral("  User advance to next frequency."));
    CarrierEnded(StopResult::Skipped);
    st.ForceNext = true;
    // The carrier's pause ends now; the next step starts from the event loop.
    if (m_pace.isActive()) {
        m_pauseEndsNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
        m_pace.start(0);
    }
}

void TrainingSession::TransmitTimedOut()
{
    if (!m_link.TakeTransmitCut())
        return;
    m_display.LogAppendLine(
        QStringLiteral("  TRANSMIT TIME-OUT: the radio was keyed past its time; the "
                       "link switched it off."),
        LogColor::Notice);
    m_display.LogInsert(QLatin1Char('\t') + StopTransmit + QLatin1Char('\n'), LogColor::Command);
    m_display.LogScrollToEnd(true);
    CarrierEnded(StopResult::TimedOut);
    Stop(StopReason::TransmitTimeOut);
}

bool TrainingSession::LinkLost(bool firstNotice)
{
    // The radio goes on with a TUNE carrier when the link drops; the operator must know.
    if (firstNotice && m_link.LostWhileCarrier()) {
        m_display.LogAppendLine(
            QStringLiteral("  The link was lost while the radio was transmitting: the "
                           "K4 may still be sending the TUNE carrier. Turn it off at "
                           "the radio."),
            LogColor::Notice);
        m_display.LogScrollToEnd(false);
    }
    // What the run changed and can no longer put back, with the values to set by hand.
    if (Running() && !st.TestMode) {
        RadioFindings held = st;
        if (m_restoreInPause)
            NoteWritten(m_writtenRestore, held);
        for (const QString &line : {SetBackByHandLine(held.Unrestored, held),
                                    UnknownOriginalsLine(held.Unrestored, held)}) {
            if (!line.isEmpty())
                m_display.LogAppendLine(QStringLiteral("  ") + line, LogColor::Notice);
        }
        st.Unrestored = RadioChanges();
        m_display.LogScrollToEnd(false);
    }
    // A dry run sends nothing and needs no link: it goes on. Any other run stops.
    const bool endsRun = Running() && !st.TestMode && firstNotice;
    if (endsRun && st.Life() == RunLife::Running)
        Stop(StopReason::LinkLost);
    else if (endsRun && m_phase != Phase::StopEnd && m_phase != Phase::Ended) {
        // Stopping already: what is left of putting the radio back cannot go out.
        m_pace.stop();
        m_after = {};
        m_phase = Phase::StopEnd;
        Walk();
    }
    return endsRun;
}
