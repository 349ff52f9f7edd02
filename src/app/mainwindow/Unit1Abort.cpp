// Abort (Escape), skip (space bar), putting the radio's settings back after a stop, and
// the return of the window to idle.

#include "app/mainwindow/Unit1.h"
#include "app/widgets/Shape.h"
#include "radio/K4Commands.h"
#include "training/BandSteps.h"
#include "training/Delay.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

void TForm1::RichEdit1KeyPress(QChar &Key)
{
    if (Key == QChar(27))
        TerminateProc();
    if (st.AllowForceNext && Key == QChar(32))
        ForceNextProc();
    Key = QChar();
}

// Carrier off at once, also in a dry run, without a pause; then the notice in the log.
// Without a link there is nothing to write to: nothing is tried, and the log shows no
// stop line.
void TForm1::StopTransmitNow(const QString &notice)
{
    const bool sent = Client1.Connected();
    if (sent)
        SendStopTransmit();
    LogInsert(notice, LogColor::Notice);
    LogInsert(sent ? QLatin1Char('\t') + StopTransmit + QLatin1Char('\n') : QStringLiteral("\n"),
              LogColor::Command);
    LogScrollToEnd(true);
}

void TForm1::TerminateProc()
{
    switch (st.Life()) {
    case RunLife::Running:
        StopRun();
        return;
    case RunLife::Idle:
        // The log takes Escape from the start, before any run: with a link the carrier
        // stop goes out and the window is reset; no run changed anything to put back.
        if (Client1.Connected()) {
            StopTransmitNow(QStringLiteral("PROCESS TERMINATED."));
            ResetCheckBoxesButtons();
        }
        return;
    case RunLife::Stopping:
    case RunLife::Closing:
        // A second Escape while the settings are being put back, or after, changes nothing.
        return;
    }
}

void TForm1::StopRun()
{
    st.SetLife(RunLife::Stopping);
    StopTransmitNow(QStringLiteral("PROCESS TERMINATED."));
    CarrierEnded(true);
    PutRadioBack();
}

void TForm1::TransmitTimedOut()
{
    if (!Client1.TakeTransmitCut())
        return;
    LogAppendLine(QStringLiteral("  TRANSMIT TIME-OUT: the radio was keyed past its time; the "
                                 "link switched it off."),
                  LogColor::Notice);
    LogInsert(QLatin1Char('\t') + StopTransmit + QLatin1Char('\n'), LogColor::Command);
    LogScrollToEnd(true);
    CarrierEnded(true);
    if (st.Life() == RunLife::Running) {
        st.SetLife(RunLife::Stopping);
        PutRadioBack();
    }
}

// Nested inside the wait of the step that was in progress, the stop's own lines go out
// with their whole pauses and a pace of their own: the run is stopping, and the wait
// beneath them ends once they are done. Only a lost link cuts them short.
PaceFlags TForm1::StopPace() const
{
    PaceFlags pace;
    pace.TestMode = st.TestMode;
    return pace;
}

void TForm1::PutRadioBack()
{
    // Once the link is lost nothing more is logged, sent or waited for.
    if (!st.TestMode && m_linkShownClosed)
        return;
    // One identification per carrier: a carrier cut short gets its own, and one already
    // going out is let finish before anything else is sent.
    if (m_carrierUnidentified)
        SendIdentification(IdentStep(st.Checked), StopPace());
    else
        DelayUntil(m_identEnds, StopPace());
    RestoreRadioSettings();
    // Whatever the run was asking the radio, it no longer waits for the answer.
    StopWatchingTimer();
}

void TForm1::SendIdentification(const BandStep &ident, const PaceFlags &pace)
{
    m_carrierUnidentified = false;
    m_identEnds.setRemainingTime(PacedInterval(st.TestMode ? ident.pauseMs / 1000 : ident.pauseMs),
                                 Qt::PreciseTimer);
    SendPaced(ident.description, ident.command, ident.pauseMs, pace);
}

void TForm1::ForceNextProc()
{
    if (st.Quit || st.ForceNext)
        return;
    StopTransmitNow(QStringLiteral("  User advance to next frequency."));
    CarrierEnded(true);
    st.ForceNext = true;
}

void TForm1::RestoreRadioSettings()
{
    for (const BandStep &step : RestoreSteps(st, true)) {
        if (!st.TestMode && m_linkShownClosed)
            return;
        if (step.sent && SendPaced(step.description, step.command, step.pauseMs, StopPace()))
            NoteWritten(step, st);
    }
}

void TForm1::ResetCheckBoxesButtons()
{
    emit ReturningToIdle();
    m_logKeysAttached = false;
    StopWatchingTimer();
    CountDown.stop();
    st.pbPosition = 0;
    ProgressBarBkg->SetProgress(st.pbPosition, st.pbMax);
    WinTaskbar1->setValue(0);
    SetRunControls(false);

    for (QCheckBox *box : std::as_const(m_bandBoxes))
        box->setChecked(false);
    // What the boxes' handler works out when all are unchecked; it refuses while the run
    // is still on the stack.
    st.NumOfSegments = 0;
    CheckBox(1)->setFocus();
    repaint();
}
