#pragma once

#include "radio/PacedLine.h"
#include "radio/TxMeter.h"
#include "training/BandSteps.h"
#include "training/Refusals.h"
#include "training/ReportWriter.h"
#include "training/RunDisplay.h"
#include "training/RunState.h"
#include "training/SwrReport.h"
#include "training/SwrThreshold.h"
#include "training/ValueReads.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class TcpClient;

// A training run: for every band it was given, walk the band's steps (BandSteps.h): set
// the radio up, then at every segment stop key a TUNE carrier for the tuner, unkey and
// identify; put the radio back after each band. A retrain of the stops the last report did
// not match is the same run over tables that hold only those stops.
//
// The run lives on the event loop: a step writes its line and arms its pause, and the next
// step starts from the loop when the pause ends. Nothing here waits inside a nested loop,
// so whatever the operator or the link does during a pause (Escape, the Stop button, the
// space bar, a lost link, a close) is handled once, in order, and each stop goes through
// Stop(). Each pause is measured from its step's start, so the handling of a step does
// not add to the run's length, and no pause between two lines is cut by more than a
// millisecond.
//
// A run changes the radio, so a stop keeps the order the radio needs: the carrier off at
// once, the identification a carrier is owed (or the rest of the one going out), the
// meter data off and the settings the run changed put back, each with its whole pause,
// then band, mode and VFO A. Only a lost link cuts that short. Not the process's exit
// either: a display that goes away (the X server lost, a logout) ends the process in
// exit() with no event loop left, so at exit the rest of the stop is handed to the link's
// thread, which plays it on timers of its own while the exit waits (TrainingSessionExit.cpp).
//
// What the run shows and asks goes through a RunDisplay; it needs no widget.
class TrainingSession : public QObject
{
    Q_OBJECT
public:
    TrainingSession(TcpClient &link, RunDisplay &display, QObject *parent = nullptr);
    ~TrainingSession() override;

    // The run state. Read freely; the tests also set the pacing flags.
    RunState st;

    RunLife Life() const { return st.Life(); }
    // From the start of a run until it has ended, its stop included.
    bool Running() const { return Life() == RunLife::Running || Life() == RunLife::Stopping; }
    // The program is ending: nothing of a run goes out any more.
    void SetClosing() { st.SetLife(RunLife::Closing); }
    // Whether the window shows the link open; a run sends nothing once it is shown closed.
    void SetLinkUp(bool up) { m_linkUp = up; }
    bool LinkUp() const { return m_linkUp; }
    // A reply to a query is still awaited.
    bool AwaitingAnswer() const { return m_watching.isActive() || m_stopWatching.isActive(); }
    // A step-by-step question is waiting for its reply.
    bool Asking() const { return m_asking; }

    // The last run's SWR report, the one in progress during a run; kept at ReportPath
    // after every stop.
    SwrReport LastReport;
    QString ReportPath;
    int SwrThresholdTenths = DefaultSwrThresholdTenths;

    // The one place a run starts: `checked` as the window checked it, the band-plan rows
    // `bands` in order (their boxes captioned `captions`, row n at n - 1), and for a retrain
    // the stops of each band to visit again. False (and nothing done) while a run is in
    // progress or for no band. The first step goes out before this returns.
    bool Start(const RunSnapshot &checked, const QList<int> &bands,
               const QMap<int, QList<int>> &retrainStops, bool stepByStep,
               const QStringList &captions);
    // Every way a run stops. Nothing when no run is taking its steps (a second Escape while
    // the radio is being put back changes nothing).
    void Stop(StopReason reason);
    // The reply to the question the display was asked: Yes goes on, Cancel stops the run.
    void Answer(bool yes);

    // Escape or the Stop button: the run stops; before any run, with a link, the carrier
    // stop goes out (true then: the window resets itself).
    bool TerminateProc(StopReason reason = StopReason::Escape);
    // The space bar during a carrier: that carrier ends and the run goes on with the next
    // stop.
    void ForceNextProc();
    // The link cut a transmission that ran past its time: logged, and the run stops.
    void TransmitTimedOut();
    // The run's part of a link lost (the window has shown it closed): what the radio may
    // still be doing and what to set back by hand; a run that is not a dry run stops.
    // True when this ended a run.
    bool LinkLost(bool firstNotice);

    // A step of the run: logged, written and paced. Nothing once the run is stopping.
    // True when the line went out (or, in a dry run, would have).
    bool SendMessage(const QString &CommandStr, const QString &macro, int wait);
    // A query: its answer is watched for during its pause.
    void GetRadioResponse(const QString &CommandStr, const QString &MacroStr, int Delayms);
    void StopWatchingTimer();
    // Logs and decodes what the radio has sent since; the watch stops once the awaited
    // answer is taken.
    void TakeRadioOutput();
    // The direct stop-transmit line of abort, skip and close: no log, no wait.
    void SendStopTransmit();
    // Carrier off at once, also in a dry run, without a pause; then `notice` in the log.
    void StopTransmitNow(const QString &notice);

    // The band's steps, from what the run checked and what the radio has reported so far.
    QList<BandStep> PlanBand(int band) const;
    // What the radio is still owed of a stop, as lines and pauses the link can play alone:
    // all of it for a run still taking its steps, the rest for a stop under way; nothing
    // when no run is in progress or nothing reaches the radio any more.
    QList<PacedLine> StopLeft() const;

private:
    enum class Phase
    {
        StartReads, // where the operator was: band, mode, VFO A
        BandStart,  // the next band, or the end
        BandSetUp,  // its labels, the reads decided, its table
        BandSteps,  // its rows
        StopIdent,  // a stop: the identification owed
        StopRestores,
        StopEnd, // the end, from the event loop
        Ended
    };

    // Takes steps until one waits (a pause or a question) or the run is over.
    void Walk();
    bool RunStep();
    bool WalkBand();
    bool StopStep();
    void EndRun();
    // This run is the one the process's exit finishes (TrainingSessionExit.cpp).
    void GuardExit(bool on);
    static void FinishRunBeforeExit();
    void Ask(const QString &question);
    void PauseEnded();
    // The pause of the line just written, `wait` ms as the run's tables give it.
    void ArmPause(int wait, const PaceFlags &pace);
    void ArmUntil(qint64 deadlineNs);

    void TakeStep(const BandStep &step);
    // `step`, when given, is the table's row the line is: what it changes counts from its
    // write, and the radio's refusal of it is watched for during its pause.
    bool SendPaced(const QString &CommandStr, const QString &macro, int wait, const PaceFlags &pace,
                   const BandStep *step = nullptr);
    // A query's answer not in by the end of its pause is waited for a little longer; true
    // while the run waits.
    bool HoldForAnswers();
    // The end of a restore's pause: it counts as done unless the radio refused it.
    void NoteRestored(const BandStep &step);
    // At the end of a line's pause: the radio's refusal of it, if any, logged and acted on.
    void TakeRefusal();
    bool WriteToRadio(const QString &line, int keyedMs = 0);
    void DecideRead(const QString &query);
    void WatchingTimer();
    void SendIdentification(const BandStep &ident, const PaceFlags &pace);
    PaceFlags StopPace() const;
    void BeginStop(int band, const QList<BandStep> &stepsLeft);
    void IncrementProgress();
    void ShowTimeLeft(int band, const QList<BandStep> &stepsLeft);

    // The transmit meter (TrainingSessionMeter.cpp).
    void OpenMeter(int stopIndex);
    // `how` the carrier ended: NotReached when it ran its time, else Skipped, Stopped,
    // TimedOut or Refused.
    void CarrierEnded(StopResult how);
    // The radio refused the stop's frequency line: no carrier goes out there, and the
    // report says the stop was refused.
    void RecordRefusedStop(int stopIndex);
    void SavePendingReport();
    void MeterWatchTimer();

    TcpClient &m_link;
    RunDisplay &m_display;
    QStringList m_captions;
    bool m_stepByStep = false;
    Phase m_phase = Phase::Ended;
    StopReason m_stopReason = StopReason::None;
    qsizetype m_bandIndex = 0;
    qsizetype m_k = 0; // the next row of the table walked
    QList<BandStep> m_steps;
    bool m_stopBegun = false; // the question of the stop at m_k was asked
    bool m_asking = false;
    QList<BandStep> m_restores;

    // The pause: the timer wakes the loop a little early, the rest is slept (see PauseEnded).
    QTimer m_pace;
    qint64 m_pauseEndsNs = 0;
    qint64 m_stepStartNs = 0;
    std::function<void()> m_after; // what the step in its pause does once the pause ends

    QTimer m_watching;
    QTimer m_stopWatching;
    QTimer m_meterWatch;
    bool m_linkUp = false;
    bool m_carrierUnidentified = false; // a carrier went out that no ID has begun to follow
    qint64 m_identEndsNs = 0;           // when the pause of the ID going out ends
    ValueReads m_reads;
    TxMeter m_meter;
    int m_meterStop = -1;
    bool m_reportUnsaved = false;
    ReportWriter m_reportWriter;

    RefusalWatch m_refusals;
    BandStep m_watchedStep;        // the row whose line the refusal watch is on
    RadioFindings m_beforeWrite;   // what the run had changed before that line went out
    bool m_carrierRefused = false; // the stop's carrier never started: it is owed no ID
    bool m_stopRefused = false;    // the stop's frequency line was refused: no carrier, no ID
    bool m_bandUntrained = false;  // a refused set-up: the band only puts back, no "DONE."
    QStringList m_holdQueries;     // the queries a pause's end waits a little longer for
    qint64 m_holdUntilNs = 0;
    bool m_held = false;
    bool m_lineRefused = false; // the radio refused the line in its pause
    BandStep m_writtenRestore;  // the restore whose pause is running, once written
    bool m_restoreInPause = false;
};

// How much longer than its pause a query's answer is waited for: a radio reached over the
// internet can answer a second late and more.
constexpr int AnswerGraceMs = 2000;
