// Abort (Escape), skip (space bar), putting the radio's settings back, and the return of
// the window to idle.

#include "app/Shape.h"
#include "app/SpinEdit.h"
#include "app/Unit1.h"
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
// Without a link there is nothing to write to, and nothing is tried.
void TForm1::StopTransmitNow(const QString &notice)
{
    if (Client1.Connected())
        SendStopTransmit();
    LogInsert(notice, clRed);
    LogInsert(QLatin1Char('\t') + StopTransmit + QLatin1Char('\n'), clGray);
    LogScrollToEnd(true);
}

void TForm1::TerminateProc()
{
    // A second Escape while the settings are being put back changes nothing.
    if (st.Quit || m_terminating)
        return;
    m_terminating = true;
    StopTransmitNow(QStringLiteral("PROCESS TERMINATED."));
    // A carrier cut short still gets its identification.
    if (m_carrierUnidentified)
        SendIdentification();
    RestoreRadioSettings();
    ResetCheckBoxesButtons();
    st.Quit = true;
    m_terminating = false;
    // The window was closed while the settings were being put back: close it now.
    if (m_closePending)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// "DE" and the call sign in Morse, with a pause long enough for the radio to key it at the
// speed this band set (never shorter than the usual 4.5 s), so that nothing else is sent
// while the identification is still going out. It counts as sent once that pause has run
// out: an abort during it sends the identification again, whole.
void TForm1::SendIdentification()
{
    SendMessage(QStringLiteral("Sending ID."), IdentCommand(st.Checked.callSign),
                IdentificationPauseMs(st.Checked.callSign, st.Checked.morseSpeed));
    if (!st.Quit)
        m_carrierUnidentified = false;
}

void TForm1::ForceNextProc()
{
    if (st.Quit || st.ForceNext)
        return;
    StopTransmitNow(QStringLiteral("  User advance to next frequency."));
    st.ForceNext = true;
}

void TForm1::RestoreRadioSettings()
{
    const QString voxWord =
        st.OldVOX == QLatin1String("1") ? QStringLiteral("On.") : QStringLiteral("Off.");
    if (!st.OldKeyerSpeed.isEmpty() && st.KeyerSpeedChanged) {
        // The radio documents only the three-digit form of the speed command.
        SendMessage(QStringLiteral("Restoring keyer speed to ") + st.OldKeyerSpeed +
                        QStringLiteral(" WPM."),
                    KeyerSpeedCommand(st.OldKeyerSpeed), 500);
    }
    if (TuneLpRestorable(st.OldTuneLP) && st.TuneLPChanged) {
        SendMessage(QStringLiteral("Restoring TUNE LP level to ") + st.OldTuneLP +
                        QStringLiteral(" watts."),
                    TuneLpCommand(st.OldTuneLP), 500);
    }
    if (!st.OldVOX.isEmpty() && st.VOXChanged) {
        SendMessage(QStringLiteral("Restoring VOX setting to ") + voxWord, VoxCommand(st.OldVOX),
                    500);
    }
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
    CheckBox(1)->setFocus();
    repaint();
}
