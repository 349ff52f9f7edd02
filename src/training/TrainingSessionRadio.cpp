// Sending logged and paced command lines, and picking the radio's answers out of its
// output.

#include "training/TrainingSession.h"

#include "radio/K4Commands.h"
#include "radio/ReplyParser.h"
#include "radio/TcpClient.h"
#include "radio/TxMeter.h"
#include "training/Delay.h"
#include "training/RadioChanges.h"
#include "util/Strings.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace {
// Longest radio output one "Reply:" line shows; the radio's own answers are far shorter.
constexpr int MaxReplyLogChars = 120;
} // namespace

bool TrainingSession::WriteToRadio(const QString &line, int keyedMs)
{
    // The last guard before the wire: whatever a bug upstream lets through, a line that
    // would make the radio run a command nobody chose is not sent.
    const QString refusal = CommandLineRefusal(line);
    if (!refusal.isEmpty()) {
        m_display.LogAppendLine(QStringLiteral("  Not sent: ") + refusal + QLatin1Char('.'),
                                LogColor::Notice);
        m_display.LogScrollToEnd(false);
        return true;
    }
    if (m_link.WriteLn(line, keyedMs)) {
        NoteSwitches(line, st.Unrestored);
        return true;
    }
    // Also when the link was shown closed before: a run that reaches here must end.
    m_display.LinkFailed();
    return false;
}

void TrainingSession::SendStopTransmit()
{
    WriteToRadio(StopTransmit);
}

// Without a link there is nothing to write to: nothing is tried, and the log shows no
// stop line.
void TrainingSession::StopTransmitNow(const QString &notice)
{
    const bool sent = m_link.Connected();
    if (sent)
        SendStopTransmit();
    m_display.LogInsert(notice, LogColor::Notice);
    m_display.LogInsert(sent ? QLatin1Char('\t') + StopTransmit + QLatin1Char('\n')
                             : QStringLiteral("\n"),
                        LogColor::Command);
    m_display.LogScrollToEnd(true);
}

bool TrainingSession::SendMessage(const QString &CommandStr, const QString &macro, int wait)
{
    return SendPaced(CommandStr, macro, wait, st);
}

bool TrainingSession::SendPaced(const QString &CommandStr, const QString &macro, int wait,
                                const PaceFlags &pace, const BandStep *step)
{
    // The link may have cut a carrier while this thread was held up; the run stops here
    // then, before anything else of it goes out.
    TransmitTimedOut();
    if (pace.Quit)
        return false;
    st.ForceNext = false;
    st.AllowForceNext = false;

    m_display.LogInsert(QStringLiteral("  ") + CommandStr + QLatin1Char('\t'),
                        LogColor::Description);
    m_display.LogInsert(macro + QLatin1Char('\n'), LogColor::Command);
    if (CommandStr == CarrierDescription) {
        st.AllowForceNext = true;
        m_display.LogInsert(QStringLiteral("  Press Spacebar to stop training this segment & "
                                           "move to next frequency.\n"),
                            LogColor::Hint);
    }
    m_display.LogScrollToEnd(true);

    // A link that is gone ends the run through LinkFailed; nothing is waited for then.
    m_refusals.Clear();
    m_lineRefused = false;
    m_restoreInPause = false;
    if (step)
        m_beforeWrite = st;
    if (!st.TestMode && !WriteToRadio(macro, PacedInterval(wait)))
        return false;
    // What a line changes counts once it is written (an abort in its pause puts it back). A
    // restore counts as done at the end of its pause, so an abort in it sends it again; but
    // a link lost in that pause leaves the radio holding what the restore set.
    if (step) {
        NoteWriting(*step, st);
        if (step->kind == StepKind::Restore) {
            m_writtenRestore = *step;
            m_restoreInPause = true;
        }
        if (!st.TestMode) {
            m_watchedStep = *step;
            m_refusals.Watch(macro);
        }
    }
    const RunLife life = st.Life();
    ObservePause(wait);
    // An observer may have let the run be stopped meanwhile: the stop has its own pace.
    if (st.Life() == life)
        ArmPause(wait, pace);
    return true;
}

void TrainingSession::GetRadioResponse(const QString &CommandStr, const QString &MacroStr,
                                       int Delayms)
{
    st.RadioOutput.clear();
    st.LastCommand = MacroStr;
    st.PendingReply.clear();
    // A dry run asks nothing, so there is nothing to watch for (and it needs no link).
    if (!st.TestMode && !st.Quit) {
        m_reads.Asked(MacroStr);
        m_link.ExpectAnswer(MacroStr);
        m_watching.start(PacedInterval(100));
        m_stopWatching.start(PacedInterval(watchLimit));
    }
    // Watched like any other line, so a bare "?;" in its pause is taken for its refusal.
    BandStep read;
    read.kind = StepKind::SetUpRead;
    read.description = CommandStr;
    read.command = MacroStr;
    read.pauseMs = Delayms;
    SendPaced(CommandStr, MacroStr, Delayms, st, &read);
}

void TrainingSession::StopWatchingTimer()
{
    m_stopWatching.stop();
    m_watching.stop();
}

void TrainingSession::WatchingTimer()
{
    // A closed link is reported by the link itself (lost()); only what arrived is read.
    if (m_link.Connected())
        TakeRadioOutput();
}

void TrainingSession::DecideRead(const QString &query)
{
    if (!st.TestMode && !st.Quit)
        TakeRadioOutput();
    const QString warning = m_reads.Decide(query, st, st);
    if (!warning.isEmpty())
        m_display.LogAppendLine(warning, LogColor::Notice);
}

void TrainingSession::TakeRadioOutput()
{
    if (m_link.InputBufferIsEmpty())
        return;

    // Answers are framed at ";": a part that arrives without its end waits for the rest,
    // and of several frames that arrive together the ones answering the queries are decoded.
    st.PendingReply += m_link.InputBufferAsString();
    // The meter's frames come ten a second during a carrier: they go to the meter, never
    // to the log, and cannot crowd out an answer.
    const QStringList frames = SplitOffMeterFrames(TakeFrames(st.PendingReply), m_meter);
    if (frames.isEmpty())
        return;
    const bool refusedNow = m_refusals.Take(frames);
    // A refused carrier sends nothing: its pause ends at once.
    if (refusedNow && m_watchedStep.kind == StepKind::Carrier && st.Life() == RunLife::Running &&
        m_pace.isActive()) {
        m_pauseEndsNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
        m_pace.start(0);
    }
    bool answered = false;
    QStringList refusedQueries;
    st.RadioOutput = m_reads.Take(frames, st.LastCommand, st, answered, refusedQueries);
    // A refused query is answered, with nothing: the run does not wait for more, and the
    // value counts as unread when the run acts on it. Named here, as it comes, whether the
    // radio echoed the query or refused the line in its pause.
    if (refusedNow && m_watchedStep.kind == StepKind::SetUpRead) {
        const QString query = m_watchedStep.command;
        if (m_reads.Refuse(query)) {
            refusedQueries << query;
            answered = answered || query == st.LastCommand;
        }
        m_refusals.Clear();
    }

    // However much arrived, the line stays readable and plain text; the decoded value is
    // the answer's own.
    m_display.LogInsert(QStringLiteral("  Reply: \t") +
                            EscapeControls(ElideForLog(frames.join(QString()), MaxReplyLogChars)) +
                            st.RadioOutput + QLatin1Char('\n'),
                        LogColor::Reply);
    for (const QString &query : std::as_const(refusedQueries))
        m_display.LogAppendLine(QStringLiteral("  ") + QueryRefusalLine(query), LogColor::Notice);
    m_display.LogScrollToEnd(true);
    if (answered)
        StopWatchingTimer();
}

bool TrainingSession::HoldForAnswers()
{
    if (m_holdQueries.isEmpty())
        return false;
    if (st.Life() == RunLife::Running && !st.TestMode && m_link.Connected()) {
        TakeRadioOutput();
        const bool waiting =
            std::any_of(m_holdQueries.cbegin(), m_holdQueries.cend(),
                        [this](const QString &query) { return m_reads.Unanswered(query); });
        const qint64 nowNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
        if (m_holdUntilNs == 0)
            m_holdUntilNs = m_pauseEndsNs + qint64(PacedInterval(AnswerGraceMs)) * 1'000'000;
        if (waiting && nowNs < m_holdUntilNs) {
            m_held = true;
            ArmUntil(std::min(nowNs + qint64(PacedInterval(20)) * 1'000'000, m_holdUntilNs));
            return true;
        }
        // The next step is paced from the end of the wait, as from a pause's.
        if (m_held)
            m_pauseEndsNs = nowNs;
    }
    m_holdQueries.clear();
    m_holdUntilNs = 0;
    m_held = false;
    return false;
}

void TrainingSession::TakeRefusal()
{
    if (!m_refusals.Watching())
        return;
    if (m_link.Connected())
        TakeRadioOutput();
    const QString command = m_refusals.Refused();
    m_refusals.Clear();
    if (command.isEmpty())
        return;
    const BandStep step = m_watchedStep;
    m_display.LogAppendLine(QStringLiteral("  ") + RefusalLine(step, command), LogColor::Notice);
    m_display.LogScrollToEnd(false);
    // The radio did not take it: nothing of it is to be put back, and a refused restore
    // is still to be done (by hand, if nothing later does it).
    m_lineRefused = true;
    m_restoreInPause = false;
    TakeBackChanges(st, m_beforeWrite, step, command);
    if (step.kind == StepKind::Carrier) {
        m_carrierUnidentified = false;
        m_carrierRefused = true;
    }
    if (st.Life() != RunLife::Running)
        return;
    if (step.kind == StepKind::Ident) {
        // An ID the radio does not send leaves the carrier before it unidentified: no
        // further carrier may go out.
        Stop(StopReason::RadioRefused);
        return;
    }
    if (step.kind == StepKind::StopFrequency) {
        // A carrier off the stop's frequency, or with VFO A free to move under it, would be
        // recorded for a segment it never trained: the stop goes without a carrier, and
        // its VFO is still unlocked.
        m_stopRefused = true;
        RecordRefusedStop(LastReport.IndexOf(st.Bands.at(m_bandIndex), step.frequencyHz));
        return;
    }
    if (step.kind == StepKind::SetUpCommand && step.setting != RadioSetting::Meter) {
        // A carrier on the wrong band, in the wrong mode or at a power the run did not set
        // trains nothing it should; a keyer speed or VOX the run did not set leaves the
        // carrier's ID to chance (longer than its pause, or not on the air at all). The
        // band only puts back what it changed. Without meter data the carriers go out as
        // they should, only unread.
        const int band = st.Bands.at(m_bandIndex);
        m_after = [this, band] {
            m_steps = PlanBand(band);
            m_bandUntrained = true;
            m_k = 0;
            while (m_k < m_steps.size() && m_steps.at(m_k).kind != StepKind::BandEnd)
                ++m_k;
        };
    }
}
