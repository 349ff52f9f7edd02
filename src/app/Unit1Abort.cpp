// Abort (Escape), skip (space bar), putting the radio's settings back, and the return of
// the window to idle.

#include "app/Shape.h"
#include "app/SpinEdit.h"
#include "app/Unit1.h"
#include "radio/Delay.h"
#include "radio/K4Commands.h"
#include "radio/Morse.h"
#include "training/BandPlan.h"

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
    // A second Escape while the settings are being put back changes nothing.
    if (st.Quit || m_terminating)
        return;
    // Outside a run and without a link nothing is keyed and nothing was changed.
    if (!Running && !Client1.Connected())
        return;
    m_terminating = true;
    StopTransmitNow(QStringLiteral("PROCESS TERMINATED."));
    EndRunAfterStop();
}

void TForm1::TransmitTimedOut()
{
    if (!Client1.TakeTransmitCut())
        return;
    m_carrierKeyed = false;
    LogAppendLine(QStringLiteral("  TRANSMIT TIME-OUT: the radio was keyed past its time; the "
                                 "link switched it off."),
                  LogColor::Notice);
    LogInsert(QLatin1Char('\t') + StopTransmit + QLatin1Char('\n'), LogColor::Command);
    LogScrollToEnd(true);
    if (Running && !st.Quit && !m_terminating)
        EndRunAfterStop();
}

void TForm1::EndRunAfterStop()
{
    m_terminating = true;
    // One identification per carrier: a carrier cut short gets its own, and one already
    // going out is let finish before anything else is sent.
    if (m_carrierUnidentified)
        SendIdentification();
    else
        DelayUntil(m_identEnds, st);
    RestoreRadioSettings(true);
    ResetCheckBoxesButtons();
    st.Quit = true;
    m_terminating = false;
    // The window was closed while the settings were being put back: close it now.
    if (m_closePending)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// "DE" and the call sign in Morse, with a pause long enough for the radio to key it at the
// speed this band set (never shorter than the usual 4.5 s), so that nothing else is sent
// while the identification is still going out. It counts from the moment it is written:
// an abort during its pause waits out the rest of it and sends no second one.
void TForm1::SendIdentification()
{
    if (st.Quit)
        return;
    const int pause = IdentificationPauseMs(st.Checked.callSign, st.Checked.morseSpeed);
    m_carrierUnidentified = false;
    m_identEnds.setRemainingTime(PacedInterval(st.TestMode ? pause / 1000 : pause),
                                 Qt::PreciseTimer);
    SendMessage(QStringLiteral("Sending ID."), IdentCommand(st.Checked.callSign), pause);
}

void TForm1::ForceNextProc()
{
    if (st.Quit || st.ForceNext)
        return;
    StopTransmitNow(QStringLiteral("  User advance to next frequency."));
    st.ForceNext = true;
}

void TForm1::RestoreRadioSettings(bool wholeRun)
{
    const QString voxWord =
        st.OldVOX == QLatin1String("1") ? QStringLiteral("On.") : QStringLiteral("Off.");
    if (!st.OldKeyerSpeed.isEmpty() && st.KeyerSpeedChanged) {
        // The radio documents only the three-digit form of the speed command.
        if (SendMessage(QStringLiteral("Restoring keyer speed to ") + st.OldKeyerSpeed +
                            QStringLiteral(" WPM."),
                        KeyerSpeedCommand(st.OldKeyerSpeed), 500))
            st.Unrestored.keyerSpeed = false;
    }
    if (TuneLpRestorable(st.OldTuneLP) && st.TuneLPChanged) {
        if (SendMessage(QStringLiteral("Restoring TUNE LP level to ") + st.OldTuneLP +
                            QStringLiteral(" watts."),
                        TuneLpCommand(st.OldTuneLP), 500))
            st.Unrestored.tuneLp = false;
    }
    if (!st.OldVOX.isEmpty() && st.VOXChanged) {
        if (SendMessage(QStringLiteral("Restoring VOX setting to ") + voxWord,
                        VoxCommand(st.OldVOX), 500))
            st.Unrestored.vox = false;
    }
    if (!wholeRun || !(st.Unrestored.band || st.Unrestored.mode || st.Unrestored.frequency))
        return;
    // All three, in this order: a band change brings back that band's own mode and
    // frequency, which are then set to what the operator had.
    if (!st.OldBand.isEmpty() &&
        SendMessage(QStringLiteral("Restoring band to ") + BandName(st.OldBand) +
                        QLatin1Char('.'),
                    BandRestoreCommand(st.OldBand), 1000))
        st.Unrestored.band = false;
    if (!st.OldMode.isEmpty() &&
        SendMessage(QStringLiteral("Restoring mode to ") + ModeName(st.OldMode) +
                        QLatin1Char('.'),
                    ModeRestoreCommand(st.OldMode), 1000))
        st.Unrestored.mode = false;
    if (!st.OldFrequency.isEmpty() &&
        SendMessage(QStringLiteral("Restoring VFO A to ") + MegahertzText(st.OldFrequency) +
                        QLatin1Char('.'),
                    FrequencyRestoreCommand(st.OldFrequency), 1000))
        st.Unrestored.frequency = false;
}

void TForm1::ResetCheckBoxesButtons()
{
    m_logKeysAttached = false;
    StopWatchingTimer();
    TuneBtn->setEnabled(false);
    ManualTuneBtn->setEnabled(false);

    st.pbPosition = 0;
    ProgressBarBkg->SetProgress(st.pbPosition, st.pbMax);
    ProgressBarLabel->hide();
    ProgressBarBkg->hide();
    WinTaskbar1->setValue(0);

    ESClabel->hide();
    StopBtn->hide();
    StopBtn->setEnabled(false);
    FreqLabel->hide();
    BandLabel->hide();
    CountDown.stop();
    TimeLeftLabel->hide();
    SaveLog1->setEnabled(true);

    CallSign->setEnabled(true);
    SerialNumber->setEnabled(true);
    Watts->setEnabled(true);
    Seconds->setEnabled(true);

    for (int n = 1; n <= BandCount; ++n) {
        CheckBox(n)->setChecked(false);
        CheckBox(n)->setEnabled(true);
    }
    // What the boxes' handler works out when all are unchecked; it refuses while the run
    // is still on the stack.
    st.NumOfSegments = 0;
    CheckBox(1)->setFocus();
    repaint();
}
