#pragma once

#include "app/platform/TaskbarProgress.h"
#include "app/widgets/LogColors.h"
#include "radio/TcpClient.h"
#include "radio/TxMeter.h"
#include "training/BandSteps.h"
#include "training/RunState.h"
#include "training/SwrReport.h"
#include "training/ValueReads.h"
#include "ui_Unit1.h"
#include "util/SettingsFile.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QList>
#include <QMainWindow>
#include <QTextFormat>
#include <QTimer>

#include <memory>
#include <optional>

class QCheckBox;
class QDialog;
class QScrollArea;
class TReportForm;

// The main window: the settings group, the band boxes, the two training buttons, the log
// and the progress display, and every handler that drives the radio.
//
// Everything here runs on the user-interface thread; only the link's socket and its
// transmit guard have a thread of their own (TcpClient), so a carrier ends on time even
// while this thread is held. A training run is one click handler (TuneBtnClick, or the
// report window's TrainUnmatchedClick, both through Train) that runs for minutes; it stays
// responsive because every pause is a Delay that processes events, so the reply-watch
// timers, the log's Escape and space keys and the menu run nested inside it. The run state lives in
// `st`, one struct, so a new window starts clean; the run's life is one state in it (RunLife), and
// the run has one end, in the handler that started it (EndRun): an abort, a lost link or a close
// only stop the radio and set that state, and the walk over the band's steps leaves at its next
// step.
//
// The controls and their layout live in the form file Unit1.ui; the band and stop steps a
// run walks are data (training/BandSteps.h). Where the members are defined:
//   Unit1.cpp            setting the window up, show and close, Escape from anywhere
//   Unit1Connection.cpp  the link, the status light, a link the radio closed
//   Unit1Commands.cpp    the log's lines, sending and pacing, the radio's answers
//   Unit1Training.cpp    the run: its start and its one end, walking a band's steps
//   Unit1Abort.cpp       abort, skip, putting the radio back, the window back to idle
//   Unit1Fields.cpp      call sign, Enter walk, settings file
//   Unit1Log.cpp         the log's colours in the theme, saving the log
//   Unit1Meter.cpp       the transmit meter's readings, the SWR report and its window
// Its home-made controls are in app/widgets, the SWR report window in app/report, and what
// each system does its own way (signals, taskbar progress) in app/platform.
class TForm1 : public QMainWindow, public Ui_TForm1
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The controls come from the form file (Unit1.ui), named as the handlers refer to them;
    // these two are parts of the progress track.
    Shape *ProgressBar = nullptr;
    QLabel *ProgressBarLabel = nullptr;
    // Holds the form's controls; they scroll only on a screen too small for them.
    QScrollArea *ContentScroll = nullptr;
    QTimer Loading;
    QTimer Watching;
    QTimer StopWatching;
    QTimer CountDown;  // refreshes the time left during a run
    QTimer MeterWatch; // takes the meter's frames while a carrier is on
    TcpClient Client1;
    std::unique_ptr<TaskbarProgress> WinTaskbar1;

    RunState st;
    // The last run's SWR report, the one in progress during a run; kept at ReportPath
    // after every stop.
    SwrReport LastReport;
    QString ReportPath;
    TReportForm *ReportForm = nullptr; // made when first shown

    // Check box n (1 to 11) stands for band-plan row n.
    QCheckBox *CheckBox(int n) const;

    // The program is ending: the disclaimer was declined (nothing is saved then) or the
    // window was closed.
    bool Terminated() const { return st.Life() == RunLife::Closing; }
    // From the preparation of a training run until the window is idle again, the run's
    // stopping included; not once the window is closing.
    bool Running() const { return st.Life() == RunLife::Running || st.Life() == RunLife::Stopping; }

    // Window (Unit1.cpp)
    // A dry run is asked for by the first argument "test", exactly (case counts).
    static bool DryRunRequested(const QStringList &arguments);
    void FormShow();
    void FormClose();
    void EnableCheckBoxes(bool state);
    void Exit1Click();
    // File menu "Save Log...": the standard file dialog, then SaveLogTo.
    void SaveLog1Click();
    // Writes the log as plain UTF-8 text; false (after telling the operator) on failure.
    bool SaveLogTo(const QString &fileName);
    // A termination signal: every open dialog closes as if cancelled, none waits for a
    // person from now on, and the window closes the normal way.
    void TerminationRequested();
    void Help1Click();
    void ReleaseNotesClick();
    void About1Click();
    // "SWR Report...": the last run's report, in a window beside this one (never modal:
    // a retrain started from it must leave Escape and the Stop button working).
    void SwrReport1Click();
    // The report window, made and wired when first needed (Unit1Meter.cpp).
    TReportForm *ReportWindow();

    // Connection (Unit1Connection.cpp)
    void AttemptConnection();
    void ConnectBtnClick();
    void LoadingTimer();
    void Client1Connected();
    void Client1Disconnected();
    void LinkLost();
    void Client1InputDropped();
    void SerialNumberChange();
    void SerialNumberExit();
    void SerialNumberKeyPress(QChar &Key);

    // Commands, waits and replies (Unit1Commands.cpp)
    // A step of the run: logged, written and paced. Nothing once the run is stopping.
    // True when the line went out (or, in a dry run, would have).
    bool SendMessage(const QString &CommandStr, const QString &macro, int wait);
    void GetRadioResponse(const QString &CommandStr, const QString &MacroStr, int Delayms);
    void WatchingTimer();
    void StopWatchingTimer();
    // Logs and decodes what the radio has sent since; the watch stops once the awaited
    // answer is taken.
    void TakeRadioOutput();
    // Appends text at the end of the log in one colour; "\n" starts a new line.
    void LogInsert(const QString &text, LogColor color);
    // Appends text as a line of its own (starting a new line first if needed).
    void LogAppendLine(const QString &text, LogColor color);
    // Each piece of the log remembers its meaning under this text property, so a change of
    // theme can recolour it.
    static constexpr int LogColorProperty = QTextFormat::UserProperty;
    // The log's background as drawn, and the colour `color` is drawn in on it.
    QColor LogBackground() const;
    QColor LogTextColor(LogColor color) const;
    // Moves the caret to the end and scrolls it into view; during a run the log also takes
    // the focus, so Escape and the space bar reach it.
    void LogScrollToEnd(bool takeFocus = false);

    // Training run and progress (Unit1Training.cpp)
    void TuneBtnClick(QObject *Sender);
    // "Train Unmatched Stops" in the report window: a run of only the stops the last report
    // has not matched (SwrReport::ToRetrain), which updates their rows.
    void TrainUnmatchedClick(bool stepByStep);
    void CheckBox1Click();
    void IncrementProgress();
    // Shows the time the rest of the run takes, `stepsLeft` of band `band` and then every
    // later band of the run, and counts it down from here.
    void ShowTimeLeft(int band, const QList<BandStep> &stepsLeft);
    void CountDownTimer();
    // What the window enables, disables and shows while a run is in progress, or back once
    // it is over.
    void SetRunControls(bool running);

    // Abort, skip and restore (Unit1Abort.cpp)
    void RichEdit1KeyPress(QChar &Key);
    // Escape during a run, from any window and inside any loop: the run is aborted and the
    // key taken.
    bool EscapeAbortsRun(QKeyEvent *event);
    void TerminateProc();
    // The link cut a transmission that ran past its time: logged, and the run stops as an
    // abort does after its stop line.
    void TransmitTimedOut();
    void ForceNextProc();
    // A stopped run puts back keyer speed, TUNE LP and VOX, then band, mode and VFO A as
    // they were before the run, each line with its whole pause.
    void RestoreRadioSettings();
    // The window back to idle: at the end of every run, once; and for the log's Escape
    // before any run.
    void ResetCheckBoxesButtons();

    // Call sign, Enter walk and settings file (Unit1Fields.cpp)
    void CallSignExit();
    void CallSignKeyPress(QChar &Key);
    void WattsKeyDown(int Key);
    void SecondsKeyDown(int Key);
    bool ReadSettings();
    void SaveSettings();
    // Where typing goes once the window is up: the first empty field of the settings
    // group (the call sign on a first start), or the call sign when all are filled.
    void FocusFirstEmptyField();
    // The five fields as the settings file keeps them.
    SettingsValues FieldValues() const;

    // The connection light: red and green in every theme, with words beside it.
    static const QColor StatusRed, StatusGreen;
    // The shade of StatusRed or StatusGreen the light shows on its panel in this theme.
    QColor StatusColor(bool connected) const;
    // Makes the window fit the available area of its screen (see ScreenFit.h); where even
    // its least size does not, the controls scroll. Done whenever the window is shown.
    void FitIntoScreen();

signals:
    // The window is going back to idle (ResetCheckBoxesButtons); a close asked for while a
    // run was stopping waits for it.
    void ReturningToIdle();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpWindow();
    void ShowLinkState(bool connected);
    // Puts every piece of the log, and the red texts of the window, into the shade of their
    // meaning for the current palette.
    void RecolourForTheme();
    // Writes one command line; false (after showing the link as closed) when it cannot.
    // A line that keys the radio may keep it keyed for `keyedMs` (and a margin): then the
    // link ends the transmission itself.
    bool WriteToRadio(const QString &line, int keyedMs = 0);
    // Logs, writes and waits with `pace`: the run's steps with the run's own (see
    // SendMessage), a stopped run's lines with their own.
    bool SendPaced(const QString &CommandStr, const QString &macro, int wait,
                   const PaceFlags &pace);
    // The direct stop-transmit line of abort, skip and close: no log, no wait.
    void SendStopTransmit();
    void StopTransmitNow(const QString &notice);
    // The run stops: the wait in progress ends and the walk leaves at its next step. What
    // it owes the radio goes out first (PutRadioBack).
    void StopRun();
    // What a stopped run owes the radio once the carrier is off: the identification the
    // carrier is owed, or the rest of the one going out; the radio's settings put back.
    void PutRadioBack();
    // The pace of those lines: only a dry run shortens it, nothing ends it early.
    PaceFlags StopPace() const;
    // The run: the checks and questions, the window's set-up, the reads before the first
    // band, then every band of `bands`, each with only its stops in `retrainStops` where it
    // is listed there. Its one end is EndRun.
    void Train(const QList<int> &bands, const QMap<int, QList<int>> &retrainStops, bool stepByStep);
    // The one end of every run, in the handler that started it: the window back to idle.
    void EndRun();
    // Walks the band's steps (see BandSteps) until they are done or the run stops.
    void TrainBand(int band, bool stepByStep);
    // The band's steps, from what the run checked and what the radio has reported so far.
    QList<BandStep> PlanBand(int band) const;
    // The start of a stop, before its first step: the step-by-step question, the progress,
    // the time left and the frequency shown. False when the question stopped the run.
    bool BeginStop(int band, const QList<BandStep> &stepsLeft, bool stepByStep);
    // One of the band's steps, as the run takes it: a read is decided at once, a command
    // counts as changing the radio from the moment it is written.
    void TakeStep(const BandStep &step);
    // The run is about to act on the value `query` reads: an answer already here still
    // counts; a value still unread is named in red, and its answer, should it come, is late.
    void DecideRead(const QString &query);
    // Before the first band: where the operator was, to be put back after the run.
    void ReadBandModeFrequency();
    void ShowInfoWindow(QDialog *window);
    // Sends `ident` ("DE" and the call sign) with `pace`. It counts from the moment it is
    // written: a stop during its pause waits out the rest of it and sends no second one.
    void SendIdentification(const BandStep &ident, const PaceFlags &pace);

    // The transmit meter (Unit1Meter.cpp).
    // The SWR threshold and the last report, as the program starts; a file that cannot be
    // used is named in one log line.
    void LoadSwrFiles();
    // A carrier of the report's stop `stopIndex` is keyed: its readings start.
    void OpenMeter(int stopIndex);
    // The carrier ends: its readings become the stop's result, logged in one line. Cut
    // short (by the space bar, an abort or a lost link) it is off already and the report is
    // saved at once; otherwise its stop-transmit line is next, and the report is saved
    // after that (SavePendingReport). With no carrier's readings open, only that save.
    void CarrierEnded(bool cutShort);
    void SavePendingReport();
    void MeterWatchTimer();
    // The last report in its window, beside this one and clear of the log, the progress and
    // the Stop button; it takes the keyboard only with `activate`.
    void OpenReportWindow(bool activate);
    // "Train Unmatched Stops" is offered only while a run could start: no run in
    // progress, and a link (or a dry run, which needs none). Called wherever either changes.
    void ShowRetrainAllowed();

    bool m_shown = false;
    bool m_logKeysAttached = true;
    bool m_linkShownClosed = true;
    bool m_settingsRead = false;        // the settings file was read (or created) at show
    bool m_carrierUnidentified = false; // a carrier went out that no ID has begun to follow
    QDeadlineTimer m_identEnds;         // when the pause of the ID going out ends
    bool m_carrierKeyed = false;        // the last carrier command written was TU2;
    QDeadlineTimer m_runEnds;           // when the run's last pause ends, as last estimated
    // The fields as loaded from a settings file that could not be read whole: until one of
    // them is changed, the file is not written over.
    std::optional<SettingsValues> m_partlyReadSettings;
    ValueReads m_reads;             // which answers to the run's queries still count
    QList<QCheckBox *> m_bandBoxes; // CheckBox1 to CheckBox11, band-plan rows 1 to 11
    TxMeter m_meter;
    int m_meterStop = -1;         // the report's stop whose carrier the meter reads
    bool m_reportUnsaved = false; // a stop recorded, its file not yet written
    int m_swrThresholdTenths = DefaultSwrThresholdTenths;
};

// Shown when the link to the radio is found down while the program needs it.
inline const QString kLinkDownText =
    QStringLiteral("Unable to connect to the K4.  Please ensure the K4 is on, is connected to the "
                   "Internet, and that the serial number is correct.");
