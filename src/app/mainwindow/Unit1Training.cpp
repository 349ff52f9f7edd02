// The checks and questions before a training run, its start, and the window once it has
// ended. The run itself, its steps and its stops, is the TrainingSession's.

#include "app/mainwindow/Unit1.h"
#include "app/report/ReportWindow.h"
#include "app/widgets/Dialogs.h"
#include "app/widgets/Shape.h"
#include "app/widgets/SpinEdit.h"
#include "training/BandPlan.h"
#include "training/TimeLeft.h"
#include "util/CallSign.h"
#include "util/RadioLock.h"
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
    bool any = false;
    for (int n = 1; n <= BandCount; ++n)
        any = any || CheckBox(n)->isChecked();
    TuneBtn->setEnabled(any);
    ManualTuneBtn->setEnabled(any);
}

void TForm1::CountDownTimer()
{
    // Nothing of the run's display moves once it was stopped.
    if (m_run.Life() == RunLife::Stopping)
        return;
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
    const QMap<int, QList<int>> stops = m_run.LastReport.ToRetrainByBand();
    if (stops.isEmpty() || m_run.Life() != RunLife::Idle)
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
    // One run at a time.
    if (m_run.Life() != RunLife::Idle || bands.isEmpty())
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
    if (!m_run.st.TestMode && !Client1.Connected()) {
        MessageDlg(LinkDownText(), DlgType::Error, mbOK, this);
        return;
    }
    // Before the questions, so a radio another copy is running on is named at once. Held
    // until the run has put the radio back (RunEnded); let go here when no run started.
    if (!TakeRadioLock(m_radioLock))
        return;
    const auto releaseUnlessStarted = qScopeGuard([this] {
        if (!m_run.Running())
            m_radioLock.Release();
    });
    const RunSnapshot checked{CallSign->text(), Watts->Value(), Seconds->Value(), CWspeed->Value()};

    if (!m_run.st.TestMode) {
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
        if (m_warningsAccepted < 1) {
            if (MessageDlg(QStringLiteral("This application changes your TUNE LP setting, your "
                                          "keyer speed, and your VOX setting. It will try to "
                                          "return those values to their original settings "
                                          "upone completion.\r\n\nYou may wish to write each "
                                          "down down before preceeding.  Continue?"),
                           DlgType::Confirmation, mbYes | mbNo, this) == ModalResult::No)
                return;
            m_warningsAccepted += 1;
        }
    }

    // Prepare the window.
    Loading.stop(); // a pending start-up connection must not reconnect in mid-run
    m_logKeysAttached = true;
    RichEdit1->clear();
    QStringList captions;
    for (int n = 1; n <= BandCount; ++n)
        captions << CheckBox(n)->text();
    m_run.Start(checked, bands, retrainStops, stepByStep, captions);
}

void TForm1::RunStarting(int stops)
{
    WinTaskbar1->setMaximum(stops);
    ProgressBarBkg->SetProgress(0, stops);
    SetRunControls(true);
}

void TForm1::RunEnded(StopReason reason)
{
    (void)reason;
    m_radioLock.Release();
    // Once the last step has been taken, so nothing of the run's display moves after it.
    ResetCheckBoxesButtons();
    if (Terminated())
        return;
    ShowRetrainAllowed();
    // A close stopped the run: the window closes now that the radio is back as it was.
    if (m_closeAfterRun)
        return;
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
