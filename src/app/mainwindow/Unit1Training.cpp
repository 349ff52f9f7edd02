// The training run: for every checked band, walk its steps (training/BandSteps.h): set the
// radio up, then at every segment stop key a TUNE carrier for the tuner, unkey and
// identify; put the radio back after each band. A retrain of the stops the last report did
// not match is the same run over tables that hold only those stops. Whichever way a run
// ends, it ends once, at the end of Train.

#include "app/mainwindow/Unit1.h"
#include "app/report/ReportWindow.h"
#include "app/widgets/Dialogs.h"
#include "app/widgets/Shape.h"
#include "app/widgets/SpinEdit.h"
#include "radio/K4Commands.h"
#include "radio/ReplyParser.h"
#include "training/BandPlan.h"
#include "training/BandSteps.h"
#include "training/Delay.h"
#include "training/Progress.h"
#include "training/TimeLeft.h"
#include "util/CallSign.h"
#include "util/Strings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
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
    if (Running())
        return;
    TuneBtn->setEnabled(false);
    ManualTuneBtn->setEnabled(false);
    st.NumOfSegments = 0;
    for (int n = 1; n <= BandCount; ++n) {
        if (CheckBox(n)->isChecked()) {
            TuneBtn->setEnabled(true);
            ManualTuneBtn->setEnabled(true);
            st.NumOfSegments += frequency[static_cast<std::size_t>(n - 1)].seg;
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
    for (const BandStep &step : RunStartSteps()) {
        if (st.Life() != RunLife::Running)
            return;
        GetRadioResponse(step.description, step.command, step.pauseMs);
    }
}

void TForm1::ShowTimeLeft(int band, const QList<BandStep> &stepsLeft)
{
    qint64 ms = PausesMs(stepsLeft);
    for (int later : std::as_const(st.Bands)) {
        if (later > band)
            ms += PausesMs(PlanBand(later));
    }
    // Paced as the waits are: a dry run (and a test) waits only a fraction.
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
    QList<int> bands;
    for (int n = 1; n <= BandCount; ++n) {
        if (CheckBox(n)->isChecked())
            bands << n;
    }
    Train(bands, {}, Sender == ManualTuneBtn);
}

void TForm1::TrainUnmatchedClick(bool stepByStep)
{
    // A run of nothing would still set the radio up and put it back.
    const QMap<int, QList<int>> stops = LastReport.ToRetrainByBand();
    if (stops.isEmpty() || st.Life() != RunLife::Idle)
        return;
    // The run's log, progress and Stop button are here, and the space bar that skips a
    // stop reaches the log only in the active window.
    raise();
    activateWindow();
    Train(stops.keys(), stops, stepByStep);
}

void TForm1::Train(const QList<int> &bands, const QMap<int, QList<int>> &retrainStops,
                   bool stepByStep)
{
    // One run at a time: a second one would start nested inside the first one's pause.
    if (st.Life() != RunLife::Idle || bands.isEmpty())
        return;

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
    st.SetLife(RunLife::Running);
    // The run's one end, however it ends: the last band done, an abort, a lost link, a
    // cancelled question, the window closed.
    const auto runEnds = qScopeGuard([this] { EndRun(); });
    Loading.stop(); // a pending start-up connection must not reconnect in mid-run
    m_logKeysAttached = true;
    m_carrierUnidentified = false;
    m_identEnds = QDeadlineTimer();
    st.Checked = checked;
    st.Bands = bands;
    st.RetrainStops = retrainStops;
    // Values read in an earlier run are stale: an abort before this run's first queries
    // must not put them back into a radio the operator may have changed since.
    st.OldKeyerSpeed.clear();
    st.OldTuneLP.clear();
    st.OldVOX.clear();
    st.KeyerSpeedChanged = false;
    st.TuneLPChanged = false;
    st.VOXChanged = false;
    st.MeterTurnedOn = false;
    st.Unrestored = RadioChanges();
    m_reads.Clear();
    RichEdit1->clear();
    // A retrain keeps the report: the rows of the stops it visits again are updated.
    if (retrainStops.isEmpty())
        LastReport = SwrReport::Planned(bands, m_swrThresholdTenths);
    // The stops this run visits, as its tables hold them.
    st.pbMax = 0;
    for (int band : bands) {
        for (const BandStep &step : PlanBand(band))
            st.pbMax += step.kind == StepKind::StopFrequency ? 1 : 0;
    }
    WinTaskbar1->setMaximum(st.pbMax);
    st.pbPosition = 0;
    ProgressBarBkg->SetProgress(st.pbPosition, st.pbMax);
    SetRunControls(true);

    ReadBandModeFrequency();
    for (int band : std::as_const(st.Bands)) {
        if (st.Life() != RunLife::Running)
            return;
        TrainBand(band, stepByStep);
    }
}

void TForm1::EndRun()
{
    // A carrier the link or a close ended still has its readings.
    CarrierEnded(true);
    // Once the last step has been taken, so nothing of the run's display moves after it.
    ResetCheckBoxesButtons();
    if (st.Life() == RunLife::Closing)
        return;
    st.SetLife(RunLife::Idle);
    ShowRetrainAllowed();
    // Left open beside the window, so the next run can start with it in view; the window
    // keeps the keyboard.
    OpenReportWindow(false);
}

void TForm1::SetRunControls(bool running)
{
    // The training buttons stay disabled either way: a finished run leaves no band checked.
    TuneBtn->setEnabled(false);
    ManualTuneBtn->setEnabled(false);
    const QList<QWidget *> runDisplay{ProgressBarLabel, ProgressBarBkg, ESClabel,     StopBtn,
                                      FreqLabel,        BandLabel,      TimeLeftLabel};
    for (QWidget *widget : runDisplay)
        widget->setVisible(running);
    StopBtn->setEnabled(running);
    SaveLog1->setEnabled(!running);
    ShowRetrainAllowed();
    // The Morse speed stays editable: each band takes it afresh.
    const QList<QWidget *> runInputs{CallSign, SerialNumber, Watts, Seconds};
    for (QWidget *field : runInputs)
        field->setEnabled(!running);
    EnableCheckBoxes(!running);
}

QList<BandStep> TForm1::PlanBand(int band) const
{
    QList<BandStep> steps =
        BandSteps(st.Checked, band, CheckBox(band)->text(), st, band == st.Bands.last());
    if (st.RetrainStops.contains(band))
        steps = OnlyStops(steps, st.RetrainStops.value(band));
    // A dry run reads no meter: it asks for no data it would not take.
    if (st.TestMode) {
        for (BandStep &step : steps) {
            if (step.setting == RadioSetting::Meter)
                step.sent = false;
        }
    }
    return steps;
}

void TForm1::TrainBand(int band, bool stepByStep)
{
    st.RunOnce = true;

    if (stepByStep &&
        MessageDlg(QStringLiteral("Begin radio configuration to train tuner?"),
                   DlgType::Confirmation, mbYes | mbCancel, this) == ModalResult::Cancel) {
        TerminateProc();
        return;
    }

    BandLabel->setText(QStringLiteral("Band: ") +
                       QLatin1String(frequency[static_cast<std::size_t>(band - 1)].band));
    // Their answers count until now, the step-by-step question included; not later: a
    // band change brings back that band's mode and frequency, which the radio may report.
    DecideRead(BandQuery);
    DecideRead(ModeQuery);
    DecideRead(FrequencyQuery);
    QList<BandStep> steps = PlanBand(band);
    ShowTimeLeft(band, steps);

    for (qsizetype k = 0; k < steps.size(); ++k) {
        if (st.Life() != RunLife::Running)
            return;
        if (steps[k].kind == StepKind::SetUpRead && steps[k].setting == RadioSetting::KeyerSpeed) {
            // The Morse speed field stays editable during a run: each band takes it, in
            // range, before it asks for the radio's keyer speed.
            CWspeed->ClampIntoRange();
            st.Checked.morseSpeed = CWspeed->Value();
        }
        if (steps[k].kind == StepKind::StopFrequency && !BeginStop(band, steps.mid(k), stepByStep))
            return;
        if (steps[k].kind == StepKind::Carrier)
            OpenMeter(LastReport.IndexOf(band, steps[k].frequencyHz));
        else if (steps[k].kind == StepKind::Unkey)
            CarrierEnded(false);
        TakeStep(steps[k]);
        if (steps[k].kind == StepKind::Unkey)
            SavePendingReport();
        // What the radio answered decides which set-up commands go out, and what the band
        // changed which restores do; the steps stay the same, in the same places.
        if (steps[k].kind == StepKind::SetUpRead || steps[k].kind == StepKind::BandEnd)
            steps = PlanBand(band);
    }
}

bool TForm1::BeginStop(int band, const QList<BandStep> &stepsLeft, bool stepByStep)
{
    const QString countStr = st.pbPosition == 0 ? QStringLiteral("first") : QStringLiteral("next");
    if (stepByStep &&
        MessageDlg(QStringLiteral("Ready to train on ") + countStr + QStringLiteral(" frequency?"),
                   DlgType::Confirmation, mbYes | mbCancel, this) == ModalResult::Cancel) {
        TerminateProc();
        return false;
    }
    LogAppendLine(QString(), LogColor::Description);
    IncrementProgress();
    ShowTimeLeft(band, stepsLeft);

    QString megahertz;
    QString radioText;
    qint32 hz = stepsLeft.first().frequencyHz;
    FormatStrings(megahertz, radioText, hz, band, stepsLeft.first().stop);
    FreqLabel->setText(QStringLiteral("Frequency: ") + megahertz + QStringLiteral(" MHz"));
    return true;
}

void TForm1::TakeStep(const BandStep &step)
{
    if (!step.sent)
        return;
    switch (step.kind) {
    case StepKind::SetUpRead:
        GetRadioResponse(step.description, step.command, step.pauseMs);
        DecideRead(step.command);
        return;
    case StepKind::Ident:
        SendIdentification(step, st);
        return;
    case StepKind::Carrier:
        m_carrierUnidentified = true;
        break;
    default:
        break;
    }
    NoteWriting(step, st);
    if (SendMessage(step.description, step.command, step.pauseMs))
        NoteWritten(step, st);
}
