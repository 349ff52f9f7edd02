// Sending logged and paced command lines, and picking the radio's answers out of its
// output.

#include "training/TrainingSession.h"

#include "radio/K4Commands.h"
#include "radio/ReplyParser.h"
#include "radio/TcpClient.h"
#include "radio/TxMeter.h"
#include "training/Delay.h"
#include "util/Strings.h"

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
    if (m_link.WriteLn(line, keyedMs))
        return true;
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
                                const PaceFlags &pace)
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
    if (!st.TestMode && !WriteToRadio(macro, PacedInterval(wait)))
        return false;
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
    SendMessage(CommandStr, MacroStr, Delayms);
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
    bool answered = false;
    st.RadioOutput = m_reads.Take(frames, st.LastCommand, st, answered);

    // However much arrived, the line stays readable and plain text; the decoded value is
    // the answer's own.
    m_display.LogInsert(QStringLiteral("  Reply: \t") +
                            EscapeControls(ElideForLog(frames.join(QString()), MaxReplyLogChars)) +
                            st.RadioOutput + QLatin1Char('\n'),
                        LogColor::Reply);
    m_display.LogScrollToEnd(true);
    if (answered)
        StopWatchingTimer();
}
