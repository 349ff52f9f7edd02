#pragma once

#include "training/LogColor.h"

#include <QString>

class SwrReport;

// Why a run stops. Every way ends in TrainingSession::Stop; what differs between them is
// what the log says, whether the link still takes the stop's lines, and what the window
// does once the run has ended.
enum class StopReason
{
    None,              // the run took its last step
    Escape,            // Escape in the log or anywhere in the program
    StopButton,        // the window's Stop button
    QuestionCancelled, // a step-by-step question answered Cancel
    TransmitTimeOut,   // the link cut a carrier that ran past its time
    LinkLost,          // the radio closed the link, or a write failed
    WindowClosed,      // the window was closed
    Termination,       // a termination signal (or the system's session ending)
    RadioRefused       // the radio refused a Morse ID: no carrier may go out unidentified
};

// What a run shows and asks, and the little it needs to know from the operator's side. The
// main window implements it; a test drives a run with a stand-in that only keeps the log.
// Every call comes on the run's own thread, in the order the run makes them.
class RunDisplay
{
public:
    virtual ~RunDisplay() = default;

    // Appends text at the end of the log; "\n" starts a new line.
    virtual void LogInsert(const QString &text, LogColor color) = 0;
    // Appends text as a line of its own (starting a new line first if needed).
    virtual void LogAppendLine(const QString &text, LogColor color) = 0;
    // Shows the log's end; during a run the log also takes the focus, so Escape and the
    // space bar reach it.
    virtual void LogScrollToEnd(bool takeFocus) { (void)takeFocus; }

    // The run has taken its settings and starts with `stops` stops to visit.
    virtual void RunStarting(int stops) { (void)stops; }
    // `position` of `max` stops are under way.
    virtual void ShowProgress(int position, int max)
    {
        (void)position;
        (void)max;
    }
    // The rest of the run takes `pacedMs` from now.
    virtual void ShowTimeLeft(qint64 pacedMs) { (void)pacedMs; }
    virtual void ShowBand(const QString &text) { (void)text; }
    virtual void ShowFrequency(const QString &text) { (void)text; }
    // The Morse speed the band about to ask for the keyer speed takes; -1 keeps the one
    // the run checked at its start.
    virtual int MorseSpeed() { return -1; }

    // A step-by-step question: TrainingSession::Answer takes the reply, later, from the
    // event loop. Until then the run waits and nothing goes out.
    virtual void Ask(const QString &question) = 0;
    // The run no longer waits for the question's reply (it was stopped): close it unanswered.
    virtual void CancelQuestion() {}

    // A stop's result was recorded and its report saved.
    virtual void ReportChanged(const SwrReport &report) { (void)report; }
    // A write found the link closed: the link is shown closed, and the run stops with it.
    virtual void LinkFailed() {}
    // The run is over (Stop included) and back to idle; `reason` says how it ended.
    virtual void RunEnded(StopReason reason) { (void)reason; }
};
