// Sending logged and paced command lines, and picking the radio's answers out of its
// output.

#include "app/mainwindow/Unit1.h"
#include "radio/K4Commands.h"
#include "radio/ReplyParser.h"
#include "training/BandSteps.h"
#include "training/Delay.h"
#include "util/Strings.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

void TForm1::LogInsert(const QString &text, LogColor color)
{
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(LogTextColor(color));
    format.setProperty(LogColorProperty, int(color));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int k = 0; k < lines.size(); ++k) {
        if (k > 0)
            cursor.insertBlock();
        if (!lines[k].isEmpty())
            cursor.insertText(lines[k], format);
    }
}

void TForm1::LogAppendLine(const QString &text, LogColor color)
{
    if (!RichEdit1->document()->lastBlock().text().isEmpty())
        LogInsert(QStringLiteral("\n"), color);
    LogInsert(text + QLatin1Char('\n'), color);
}

void TForm1::LogScrollToEnd(bool takeFocus)
{
    if (takeFocus)
        RichEdit1->setFocus();
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.movePosition(QTextCursor::End);
    RichEdit1->setTextCursor(cursor);
    RichEdit1->ensureCursorVisible();
}

namespace {
// Longest radio output one "Reply:" line shows; the radio's own answers are far shorter.
constexpr int MaxReplyLogChars = 120;
} // namespace

bool TForm1::WriteToRadio(const QString &line, int keyedMs)
{
    // The last guard before the wire: whatever a bug upstream lets through, a line that
    // would make the radio run a command nobody chose is not sent.
    const QString refusal = CommandLineRefusal(line);
    if (!refusal.isEmpty()) {
        LogAppendLine(QStringLiteral("  Not sent: ") + refusal + QLatin1Char('.'),
                      LogColor::Notice);
        LogScrollToEnd();
        return true;
    }
    if (Client1.WriteLn(line, keyedMs))
        return true;
    // Also when the link was shown closed before: a run that reaches here must end.
    LinkLost();
    return false;
}

void TForm1::SendStopTransmit()
{
    WriteToRadio(StopTransmit);
}

bool TForm1::SendMessage(const QString &CommandStr, const QString &macro, int wait)
{
    return SendPaced(CommandStr, macro, wait, st);
}

bool TForm1::SendPaced(const QString &CommandStr, const QString &macro, int wait,
                       const PaceFlags &pace)
{
    // The link may have cut a carrier while this thread was held up; the run stops here
    // then, before anything else of it goes out.
    TransmitTimedOut();
    if (pace.Quit)
        return false;
    st.ForceNext = false;
    st.AllowForceNext = false;

    RichEdit1->setFocus();
    LogInsert(QStringLiteral("  ") + CommandStr + QLatin1Char('\t'), LogColor::Description);
    LogInsert(macro + QLatin1Char('\n'), LogColor::Command);
    if (CommandStr == CarrierDescription) {
        st.AllowForceNext = true;
        LogInsert(QStringLiteral("  Press Spacebar to stop training this segment & move to next "
                                 "frequency.\n"),
                  LogColor::Hint);
    }
    LogScrollToEnd(true);

    // A link that is gone ends the run through LinkLost; nothing is waited for then.
    if (!st.TestMode && !WriteToRadio(macro, PacedInterval(wait)))
        return false;
    Delay(wait, pace);
    return true;
}

void TForm1::GetRadioResponse(const QString &CommandStr, const QString &MacroStr, int Delayms)
{
    st.WatchCounter = 0;
    st.RadioOutput.clear();
    st.LastCommand = MacroStr;
    st.PendingReply.clear();
    // A dry run asks nothing, so there is nothing to watch for (and it needs no link).
    if (!st.TestMode && !st.Quit) {
        m_reads.Asked(MacroStr);
        Client1.ExpectAnswer(MacroStr);
        Watching.start(PacedInterval(100));
        StopWatching.start(PacedInterval(watchLimit));
    }
    SendMessage(CommandStr, MacroStr, Delayms);
}

void TForm1::StopWatchingTimer()
{
    StopWatching.stop();
    Watching.stop();
}

void TForm1::WatchingTimer()
{
    if (!Client1.Connected()) {
        LinkLost();
        return;
    }
    TakeRadioOutput();
}

void TForm1::TakeRadioOutput()
{
    if (Client1.InputBufferIsEmpty())
        return;

    // Answers are framed at ";": a part that arrives without its end waits for the rest,
    // and of several frames that arrive together the ones answering the queries are decoded.
    st.PendingReply += Client1.InputBufferAsString();
    // The meter's frames come ten a second during a carrier: they go to the meter, never
    // to the log, and cannot crowd out an answer.
    const QStringList frames = SplitOffMeterFrames(TakeFrames(st.PendingReply), m_meter);
    if (frames.isEmpty())
        return;
    bool answered = false;
    st.RadioOutput = m_reads.Take(frames, st.LastCommand, st, answered);

    // However much arrived, the line stays readable and plain text; the decoded value is
    // the answer's own.
    LogInsert(QStringLiteral("  Reply: \t") +
                  EscapeControls(ElideForLog(frames.join(QString()), MaxReplyLogChars)) +
                  st.RadioOutput + QLatin1Char('\n'),
              LogColor::Reply);
    LogScrollToEnd(true);
    if (answered)
        StopWatchingTimer();
}
