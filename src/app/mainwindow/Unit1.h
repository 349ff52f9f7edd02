#pragma once

#include "app/platform/TaskbarProgress.h"
#include "app/widgets/LogColors.h"
#include "radio/TcpClient.h"
#include "training/RunDisplay.h"
#include "training/TrainingSession.h"
#include "ui_Unit1.h"
#include "util/RadioLock.h"
#include "util/SettingsFile.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QList>
#include <QMainWindow>
#include <QTextFormat>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QDialog;
class QMessageBox;
class QScrollArea;
class TReportForm;

// The main window: the settings group, the band boxes, the two training buttons, the log
// and the progress display, and every handler that drives the radio.
//
// Everything here runs on the user-interface thread; only the link's socket and its
// transmit guard have a thread of their own (TcpClient), so a carrier ends on time even
// while this thread is held. The run itself is a TrainingSession (training/), which walks
// its steps from the event loop: the window checks the fields, asks the questions before a
// run, starts it (Train), forwards keys and clicks to it and shows what it reports, through
// RunDisplay. Every way of stopping it (Escape, the Stop button, a close, a signal, a lost
// link, the transmit time-out, a cancelled question) is one call, TrainingSession::Stop.
//
// The controls and their layout live in the form file Unit1.ui; the band and stop steps a
// run walks are data (training/BandSteps.h). Where the members are defined:
//   Unit1.cpp            setting the window up, show, Escape from anywhere
//   Unit1Connection.cpp  the link, the status light, a link the radio closed
//   Unit1Commands.cpp    the log's lines, and what the run shows and asks (RunDisplay)
//   Unit1Training.cpp    the checks and questions before a run, its start and its end
//   Unit1Abort.cpp       abort and skip forwarded to the run, the window back to idle
//   Unit1Menu.cpp        the menu's windows, a close, a termination signal
//   Unit1Fields.cpp      call sign, Enter walk, settings file
//   Unit1Log.cpp         the log's colours in the theme, saving the log
//   Unit1Icons.cpp       the buttons' and the menus' icons, after the first frame
//   Unit1Meter.cpp       the SWR threshold and report files, and the report's window
// Its home-made controls are in app/widgets, the SWR report window in app/report, and what
// each system does its own way (signals, taskbar progress) in app/platform.
class TForm1 : public QMainWindow, private Ui_TForm1, private RunDisplay
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The controls of the form file (Unit1.ui), named as the handlers refer to them: the
    // window's own, which the tests look at and work as a person would.
    const Ui_TForm1 &Controls() const { return *this; }
    // These two are parts of the progress track.
    Shape *ProgressBar = nullptr;
    QLabel *ProgressBarLabel = nullptr;
    // Holds the form's controls; they scroll only on a screen too small for them.
    QScrollArea *ContentScroll = nullptr;
    QTimer Loading;
    QTimer CountDown; // refreshes the time left during a run
    TcpClient Client1;
    std::unique_ptr<TaskbarProgress> WinTaskbar1;

    // The run: its state, its report, its steps.
    TrainingSession &Training() { return m_run; }
    const TrainingSession &Training() const { return m_run; }
    TReportForm *ReportForm = nullptr; // made when first shown
    // Told of the report window as it is made (the program puts it where it was last).
    std::function<void(TReportForm &)> ReportWindowMade;
    // Makes the menu's information windows (AboutForm, HelpForm, ReleaseNotesForm) when one
    // is first asked for; empty where they were made beforehand, as tests do.
    std::function<void()> MakeInfoWindows;

    // Check box n (1 to 11) stands for band-plan row n.
    QCheckBox *CheckBox(int n) const;

    // The program is ending: the disclaimer was declined (nothing is saved then) or the
    // window was closed.
    bool Terminated() const { return m_run.Life() == RunLife::Closing; }
    // From the start of a training run until the window is idle again, the run's stopping
    // included; not once the window is closing.
    bool Running() const { return m_run.Running(); }

    // Window (Unit1.cpp)
    // A dry run is asked for by the first argument "test", exactly (case counts).
    static bool DryRunRequested(const QStringList &arguments);
    // The start-up warning, in a window of its own with its own taskbar button so it cannot
    // be lost behind other windows; true when the operator accepted it.
    static bool AskDisclaimer();
    // The program's start asked it before this window was made: the window's show does not
    // ask again.
    void DisclaimerAccepted() { m_disclaimerAccepted = true; }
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
    void Client1ConnectFailed(const QString &error);
    void Client1Disconnected();
    void LinkLost();
    void Client1InputDropped();
    void SerialNumberChange();
    void SerialNumberExit();
    void SerialNumberKeyPress(QChar &Key);
    // The dialog's text when the link is needed and down: lost, or never up.
    QString LinkDownText() const;

    // The log (Unit1Commands.cpp)
    // Appends text at the end of the log in one colour; "\n" starts a new line.
    void LogInsert(const QString &text, LogColor color) override;
    // Appends text as a line of its own (starting a new line first if needed).
    void LogAppendLine(const QString &text, LogColor color) override;
    // Each piece of the log remembers its meaning under this text property, so a change of
    // theme can recolour it.
    static constexpr int LogColorProperty = QTextFormat::UserProperty;
    // The log's background as drawn, and the colour `color` is drawn in on it.
    QColor LogBackground() const;
    QColor LogTextColor(LogColor color) const;
    // Moves the caret to the end and scrolls it into view; during a run the log also takes
    // the focus, so Escape and the space bar reach it.
    void LogScrollToEnd(bool takeFocus = false) override;

    // Training run and progress (Unit1Training.cpp)
    void TuneBtnClick(QObject *Sender);
    // "Train Unmatched Stops" in the report window: a run of only the stops the last report
    // has not matched (SwrReport::ToRetrain), which updates their rows.
    void TrainUnmatchedClick(bool stepByStep);
    void CheckBox1Click();
    void CountDownTimer();
    // `position` of `max` stops under way, on the progress track and the taskbar button.
    void ShowProgress(int position, int max) override;
    // What the window enables, disables and shows while a run is in progress, or back once
    // it is over.
    void SetRunControls(bool running);
    // Takes the run lock of the radio the link is open to into `lock`, or says why not;
    // true when the run may start (a dry run without a link needs none). (Unit1RadioLock.cpp)
    bool TakeRadioLock(RadioLock &lock);

    // Abort, skip and restore (Unit1Abort.cpp)
    void RichEdit1KeyPress(QChar &Key);
    // Escape during a run, from any window and inside any loop: the run is aborted and the
    // key taken.
    bool EscapeAbortsRun(QKeyEvent *event);
    // Escape in the log, or the Stop button (`reason`): forwarded to the run.
    void TerminateProc(StopReason reason = StopReason::Escape);
    void ForceNextProc();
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
    // Where the settings file is kept (ReadSettings finds it at show).
    void SetSettingsFolder(const QString &folder) { m_preferredDir = folder; }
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
    // The icons (Unit1Icons.cpp): the buttons' once the window has been drawn, the menus'
    // when a menu first opens.
    void SetButtonIcons();
    void SetMenuIcons();
    void ShowLinkState(bool connected);
    // Puts every piece of the log, and the red texts of the window, into the shade of their
    // meaning for the current palette.
    void RecolourForTheme();
    // The run: the checks and questions before it, the window's set-up, then the run's
    // start over every band of `bands`, each with only its stops in `retrainStops` where
    // it is listed there. The run ends in RunEnded.
    void Train(const QList<int> &bands, const QMap<int, QList<int>> &retrainStops, bool stepByStep);
    void ShowInfoWindow(QDialog *window);
    void MakeInfoWindowsOnce();

    // What the run shows and asks (RunDisplay, Unit1Commands.cpp).
    void RunStarting(int stops) override;
    void ShowTimeLeft(qint64 pacedMs) override;
    void ShowBand(const QString &text) override;
    void ShowFrequency(const QString &text) override;
    int MorseSpeed() override;
    // A window-modal question, opened without a loop of its own.
    void Ask(const QString &question) override;
    void CancelQuestion() override;
    void ReportChanged(const SwrReport &report) override;
    void ReportRefreshTimer();
    static constexpr int kReportRefreshMs = 100;
    void LinkFailed() override;
    void RunEnded(StopReason reason) override;

    // The SWR files (Unit1Meter.cpp).
    // The SWR threshold and the last report, as the program starts; a file that cannot be
    // used is named in one log line.
    void LoadSwrFiles();
    // The last report in its window, beside this one and clear of the log, the progress and
    // the Stop button; it takes the keyboard only with `activate`.
    void OpenReportWindow(bool activate);
    // "Train Unmatched Stops" is offered only while a run could start: no run in
    // progress, and a link (or a dry run, which needs none). Called wherever either changes.
    void ShowRetrainAllowed();

    TrainingSession m_run;
    bool m_shown = false;
    bool m_disclaimerAccepted = false;
    bool m_menuIconsSet = false;
    QTimer m_reportRefresh;      // the report window was last redrawn less than this ago
    bool m_reportBehind = false; // and the report has changed since
    bool m_logKeysAttached = true;
    bool m_settingsRead = false; // the settings file was read (or created) at show
    QDeadlineTimer m_runEnds;    // when the run's last pause ends, as last estimated
    // The fields as loaded from a settings file that could not be read whole: until one of
    // them is changed, the file is not written over.
    std::optional<SettingsValues> m_partlyReadSettings;
    QList<QCheckBox *> m_bandBoxes;    // CheckBox1 to CheckBox11, band-plan rows 1 to 11
    QString m_preferredDir;            // folder of the settings file
    QString m_oldSerialNum;            // serial number or address of the last connection attempt
    int m_warningsAccepted = 0;        // times the settings-change warning was accepted
    QMessageBox *m_question = nullptr; // the step-by-step question on the screen
    StopReason m_closeReason = StopReason::WindowClosed; // what a close stops a run as
    bool m_closeAfterRun = false; // a close came during a run: the window closes once it ended
    // Values whose failed save needs no word: what the file held when read, or what it was
    // created with at start-up, or what a failed save was already reported for.
    std::optional<SettingsValues> m_settingsNoWord;
    RadioLock m_radioLock; // the radio's run lock, held from a run's start to its end
};

// Shown when the program needs the link and it never came up.
inline const QString kLinkDownText =
    QStringLiteral("Unable to connect to the K4.  Please ensure the K4 is on, is connected to the "
                   "Internet, and that the serial number is correct.");
// Shown when the program needs the link and the one that was up has been lost; what to
// set back by hand, if anything, is in the log.
inline const QString kLinkLostText = QStringLiteral("The connection to the K4 was lost.");
