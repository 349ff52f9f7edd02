// The training run: for every checked band, set the radio up, then at every segment stop
// key a TUNE carrier for the tuner, unkey and identify; restore the radio after each band.

#include "app/Dialogs.h"
#include "app/Shape.h"
#include "app/SpinEdit.h"
#include "app/Unit1.h"
#include "radio/Delay.h"
#include "radio/K4Commands.h"
#include "radio/Morse.h"
#include "radio/ReplyParser.h"
#include "training/BandPlan.h"
#include "training/Progress.h"
#include "training/TimeLeft.h"
#include "util/CallSign.h"
#include "util/Strings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

struct NumericField
{
    SpinEdit *field;
    const char *error;
};

} // namespace

void TForm1::CheckBox1Click()
{
    // The run's bands were fixed when it started.
    if (Running)
        return;
    TuneBtn->setEnabled(false);
    ManualTuneBtn->setEnabled(false);
    st.NumOfSegments = 0;
    for (int n = 1; n <= BandCount; ++n) {
        if (CheckBox(n)->isChecked()) {
            TuneBtn->setEnabled(true);
            ManualTuneBtn->setEnabled(true);
            st.NumOfSegments += frequency[n - 1].seg;
        }
    }
}

void TForm1::IncrementProgress()
{
    st.pbPosition += 1;
    ProgressBarBkg->SetProgress(st.pbPosition, st.pbMax);
    WinTaskbar1->setValue(st.pbPosition);
}

void TForm1::DecideRead(const QString &query)
{
    if (!st.TestMode && !st.Quit)
        TakeRadioOutput();
    const QString warning = m_reads.Decide(query, st, st);
    if (!warning.isEmpty())
        LogAppendLine(warning, LogColor::Notice);
}

void TForm1::ReadBandModeFrequency()
{
    st.OldBand.clear();
    st.OldMode.clear();
    st.OldFrequency.clear();
    GetRadioResponse(QStringLiteral("Requesting band."), BandQuery, 500);
    GetRadioResponse(QStringLiteral("Requesting mode."), ModeQuery, 500);
    GetRadioResponse(QStringLiteral("Requesting VFO A frequency."), FrequencyQuery, 500);
}

void TForm1::ShowTimeLeft(int i, int stopsLeft, bool setUpDone)
{
    RunTimeLeft left;
    left.secondsPerStop = st.Checked.seconds;
    left.identPauseMs = IdentificationPauseMs(st.Checked.callSign, st.Checked.morseSpeed);
    left.setUpDone = setUpDone;
    left.stopsLeft = stopsLeft;
    for (int n : std::as_const(st.Bands)) {
        if (n > i)
            left.laterBands << int(BandStops(n).size());
    }
    // Paced as the waits are: a dry run (and a test) waits only a fraction.
    qint64 ms = left.Milliseconds();
    if (st.TestMode)
        ms /= 1000;
    m_runEnds.setRemainingTime(PacedInterval(int(ms)));
    CountDown.start();
    CountDownTimer();
}

void TForm1::CountDownTimer()
{
    TimeLeftLabel->setText(TimeLeftText(m_runEnds.remainingTime()));
}

void TForm1::TuneBtnClick(QObject *Sender)
{
    // One run at a time: a second one would start nested inside the first one's pause.
    if (Running)
        return;
    const bool stepByStep = Sender == ManualTuneBtn;

    for (const NumericField &check : {NumericField{Watts, "Watts isn't a valid number"},
                                      NumericField{Seconds, "Seconds isn't a valid number"},
                                      NumericField{CWspeed, "CW Speed isn't a valid number"}}) {
        if (!ValidInteger(check.field->text())) {
            MessageDlg(QString::fromLatin1(check.error), DlgType::Error, mbOK, this);
            check.field->setFocus();
            return;
        }
    }
    // What the fields do when they lose the focus, done here too: a settings file or a
    // field still being edited must never put an out-of-range value on the air.
    Watts->ClampIntoRange();
    Seconds->ClampIntoRange();
    CWspeed->ClampIntoRange();

    // The call sign goes into the radio's Morse command: without a valid one the run
    // would transmit unidentified, or a ";" in it could start another command.
    CallSign->setText(UpperCase(TidyCallSign(CallSign->text())));
    if (!IsValidCallSign(CallSign->text())) {
        MessageDlg(QStringLiteral("Not a valid call sign."), DlgType::Warning, mbOK, this);
        CallSign->setFocus();
        return;
    }
    // Without a link every step would be skipped and the run would still end in "DONE.".
    if (!st.TestMode && !Client1.Connected()) {
        MessageDlg(kLinkDownText, DlgType::Error, mbOK, this);
        return;
    }
    const RunSnapshot checked{CallSign->text(), Watts->Value(), Seconds->Value(), CWspeed->Value()};
    QList<int> bands;
    for (int n = 1; n <= BandCount; ++n) {
        if (CheckBox(n)->isChecked())
            bands << n;
    }

    st.Quit = false;

    if (!st.TestMode) {
        if (MessageDlg(QStringLiteral("You may damage your tuner if AMP is not in bypass "
                                      "mode.\r\n\nIs your amplifier on STBY or OFF?"),
                       DlgType::Confirmation, mbYes | mbNo, this) == ModalResult::No) {
            MessageDlg(QStringLiteral("Place your amplifier in bypass mode or turn it off, and "
                                      "restart."),
                       DlgType::Information, mbOK, this);
            return;
        }
        if (MessageDlg(QStringLiteral("Is your tuner set to AUTO?"), DlgType::Confirmation,
                       mbYes | mbNo, this) == ModalResult::No) {
            MessageDlg(QStringLiteral("Place your turner in AUTO mode and restart."),
                       DlgType::Information, mbOK, this);
            return;
        }
        if (st.NumOfWarnings < warningCountMin) {
            if (MessageDlg(QStringLiteral("This application changes your TUNE LP setting, your "
                                          "keyer speed, and your VOX setting. It will try to "
                                          "return those values to their original settings "
                                          "upone completion.\r\n\nYou may wish to write each "
                                          "down down before preceeding.  Continue?"),
                           DlgType::Confirmation, mbYes | mbNo, this) == ModalResult::No)
                return;
            st.NumOfWarnings += 1;
        }
    }

    // Prepare the window.
    Running = true;
    Loading.stop(); // a pending start-up connection must not reconnect in mid-run
    m_logKeysAttached = true;
    m_carrierUnidentified = false;
    m_identEnds = QDeadlineTimer();
    st.Checked = checked;
    st.Bands = bands;
    // Values read in an earlier run are stale: an abort before this run's first queries
    // must not put them back into a radio the operator may have changed since.
    st.OldKeyerSpeed.clear();
    st.OldTuneLP.clear();
    st.OldVOX.clear();
    st.KeyerSpeedChanged = false;
    st.TuneLPChanged = false;
    st.VOXChanged = false;
    st.Unrestored = RadioChanges();
    m_reads.Clear();
    RichEdit1->clear();
    ProgressBarLabel->show();
    ProgressBarBkg->show();
    st.pbPosition = 0;
    ProgressBarBkg->SetProgress(st.pbPosition, st.pbMax);
    ESClabel->show();
    StopBtn->show();
    StopBtn->setEnabled(true);
    FreqLabel->show();
    BandLabel->show();
    TimeLeftLabel->show();
    SaveLog1->setEnabled(false);
    TuneBtn->setEnabled(false);
    ManualTuneBtn->setEnabled(false);
    EnableCheckBoxes(false);
    CallSign->setEnabled(false);
    SerialNumber->setEnabled(false);
    Watts->setEnabled(false);
    Seconds->setEnabled(false);

    ReadBandModeFrequency();
    for (int i : std::as_const(st.Bands)) {
        if (!st.Quit) {
            bool leaveRun = false;
            TrainBand(i, stepByStep, leaveRun);
            if (leaveRun) {
                Running = false;
                return;
            }
        }
    }
    ResetCheckBoxesButtons();
    Running = false;
}

void TForm1::TrainBand(int i, bool stepByStep, bool &leaveRun)
{
    const Tvalues &row = frequency[i - 1];
    st.RunOnce = true;
    st.pbMax = st.NumOfSegments;
    WinTaskbar1->setMaximum(st.pbMax);
    qint32 currentFreq = row.start;

    if (stepByStep &&
        MessageDlg(QStringLiteral("Begin radio configuration to train tuner?"),
                   DlgType::Confirmation, mbYes | mbCancel, this) == ModalResult::Cancel) {
        TerminateProc();
        leaveRun = true;
        return;
    }

    BandLabel->setText(QStringLiteral("Band: ") + row.band);
    const int stops = int(BandStops(i).size());
    ShowTimeLeft(i, stops, false);

    // Their answers count until now, the step-by-step question included; not later: a
    // band change brings back that band's mode and frequency, which the radio may report.
    DecideRead(BandQuery);
    DecideRead(ModeQuery);
    DecideRead(FrequencyQuery);
    // Like the three settings below, band, mode and frequency count as changed from the
    // moment their commands are written.
    if (st.OldBand.isEmpty() || st.OldBand.toInt() != i - 1)
        st.Unrestored.band = !st.Quit || st.Unrestored.band;
    SendMessage(QStringLiteral("Setting band to ") + CheckBox(i)->text() + QStringLiteral(" band."),
                BandCommand(i), 1000);
    if (st.OldMode != QLatin1String("3"))
        st.Unrestored.mode = !st.Quit || st.Unrestored.mode;
    SendMessage(QStringLiteral("Change to CW mode."), QStringLiteral("MD3;"), 1000);

    // The Morse speed field stays editable during a run: each band reads it, in range.
    CWspeed->ClampIntoRange();
    st.Checked.morseSpeed = CWspeed->Value();
    const QString speed = QString::number(st.Checked.morseSpeed);

    // Each setting counts as changed from the moment its command is written: an abort
    // during the pause after it must put it back.
    GetRadioResponse(QStringLiteral("Requesting CW keyer speed."), KeyerSpeedQuery, 500);
    DecideRead(KeyerSpeedQuery);
    if (st.OldKeyerSpeed != speed) {
        st.KeyerSpeedChanged = !st.Quit || st.KeyerSpeedChanged;
        st.Unrestored.keyerSpeed = !st.Quit || st.Unrestored.keyerSpeed;
        SendMessage(QStringLiteral("Set keyer speed to ") + speed + QStringLiteral(" WPM."),
                    KeyerSpeedCommand(speed), 500);
    }

    GetRadioResponse(QStringLiteral("Requesting TUNE LP level."), TuneLpQuery, 500);
    DecideRead(TuneLpQuery);
    const QString watts = QString::number(st.Checked.watts);
    if (st.OldTuneLP != watts) {
        st.TuneLPChanged = !st.Quit || st.TuneLPChanged;
        st.Unrestored.tuneLp = !st.Quit || st.Unrestored.tuneLp;
        SendMessage(QStringLiteral("Setting TUNE LP level to ") + watts + QStringLiteral(" watts."),
                    TuneLpCommand(watts), 500);
    }

    GetRadioResponse(QStringLiteral("Requesting VOX setting."), VoxQuery, 500);
    DecideRead(VoxQuery);
    if (st.OldVOX == QLatin1String("0")) {
        st.VOXChanged = !st.Quit || st.VOXChanged;
        st.Unrestored.vox = !st.Quit || st.Unrestored.vox;
        SendMessage(QStringLiteral("Turning on VOX."), VoxCommand(QStringLiteral("1")), 500);
    }

    int count = 1;
    while (row.stop >= currentFreq) {
        const QString countStr =
            st.pbPosition == 0 ? QStringLiteral("first") : QStringLiteral("next");
        if (stepByStep && !st.Quit &&
            MessageDlg(QStringLiteral("Ready to train on ") + countStr +
                           QStringLiteral(" frequency?"),
                       DlgType::Confirmation, mbYes | mbCancel, this) == ModalResult::Cancel) {
            TerminateProc();
            leaveRun = true;
            return;
        }
        if (!st.Quit)
            LogAppendLine(QString(), LogColor::Description);
        IncrementProgress();
        ShowTimeLeft(i, stops - count + 1, true);

        QString xmtStr;
        QString xmt2Str;
        FormatStrings(xmtStr, xmt2Str, currentFreq, i, count);
        FreqLabel->setText(QStringLiteral("Frequency: ") + xmtStr + QStringLiteral(" MHz"));

        if (st.OldFrequency.toLongLong() != currentFreq)
            st.Unrestored.frequency = !st.Quit || st.Unrestored.frequency;
        SendMessage(QStringLiteral("Changing frequency to ") + xmtStr + QStringLiteral(" MHz."),
                    FrequencyCommand(xmt2Str), 1000);
        m_carrierUnidentified = !st.Quit;
        SendMessage(QStringLiteral("Training tuner..."), QStringLiteral("TU2;"),
                    st.Checked.seconds * 1000);
        SendMessage(QStringLiteral("End transmit."), QStringLiteral("TU0;"), 1000);
        SendIdentification();
        SendMessage(QStringLiteral("End transmit."), QStringLiteral("LK0;"), 1000);

        currentFreq += row.step;
        count += 1;
    }

    SendMessage(QString(), QString(), 500);
    RestoreRadioSettings(i == st.Bands.last());
    SendMessage(QStringLiteral("DONE."), QString(), 500);
}
