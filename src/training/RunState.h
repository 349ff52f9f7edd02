#pragma once

#include "training/Delay.h"
#include "training/RadioChanges.h"
#include "training/SavedRadioValues.h"

#include <QList>
#include <QMap>
#include <QString>

// What a run checked when it started. Every later step works from these, never from the
// fields again: the disabled fields can still be changed by other programs (through the
// accessibility interface), and a value that reaches the radio must be one that was checked.
struct RunSnapshot
{
    QString callSign;
    int watts = 0;
    int seconds = 0;
    int morseSpeed = 0; // as the current band set it on the radio; the ID is paced by it
};

// What the radio reported before the run changed it, and what the run has changed on it
// since: together they decide which of a band's commands and restores go out.
struct RadioFindings : SavedRadioValues
{
    // Changed at some point of this run: put back after every later band too.
    bool TuneLPChanged = false;
    bool KeyerSpeedChanged = false;
    bool VOXChanged = false;
    // The meter data was turned on in this run: every restore turns it off again, even
    // one that follows an earlier TM0, since a second TM0 costs nothing.
    bool MeterTurnedOn = false;
    // The run set the operator's own band up (or cannot tell which band that was): its
    // memory in the radio then holds the run's mode and frequency, not the operator's.
    bool OperatorBandVisited = false;
    RadioChanges Unrestored; // what the run changed on the radio and has not put back
};

// The life of a training run.
enum class RunLife
{
    Idle,     // no run: the window takes settings and starts runs
    Running,  // a run is taking its steps
    Stopping, // the run was stopped (abort, lost link, a carrier cut by the link): it puts
              // the radio back, then ends; the window shows the run until it has ended
    Closing   // the program is ending: nothing of a run goes out any more
};

// A run's state in one place (TrainingSession holds it), so each run starts clean.
// The pacing flags (Quit, TestMode, ForceNext, AllowForceNext) come from PaceFlags, the
// saved radio values (OldKeyerSpeed, OldTuneLP, OldVOX, ...) and what the run changed from
// RadioFindings.
struct RunState : PaceFlags, RadioFindings
{
    RunLife Life() const { return m_life; }
    // Also sets Quit, which is never set otherwise: the step's pause ends at once, and
    // nothing more of the run's own steps is sent, once it is stopping or closing.
    void SetLife(RunLife life)
    {
        m_life = life;
        Quit = life == RunLife::Stopping || life == RunLife::Closing;
    }

    int pbPosition = 0;   // segments started in this run
    int pbMax = 0;        // segments planned
    bool RunOnce = false; // a band was started in this program run
    QString LastCommand;  // the query whose reply is awaited
    QString RadioOutput;  // decoded text of the last reply
    QString PendingReply; // radio output not yet ended by ";"
    RunSnapshot Checked;  // the values the run in progress checked
    QList<int> Bands;     // its band-plan rows, in order, as checked when it started
    // A retrain's stops by band-plan row, each by its number in the band (from 1); empty
    // for a run of whole bands.
    QMap<int, QList<int>> RetrainStops;

private:
    RunLife m_life = RunLife::Idle;
};

constexpr int watchLimit = 1500; // slow reply-watch interval, ms
