#pragma once

#include "training/RunState.h"

#include <QList>
#include <QString>

// A band of a training run as data: the rows the run takes on it, in order, each with what
// the log says, the line for the radio, the pause after it and whether it keys the
// transmitter. The run walks these rows, the time left adds up their pauses, and the tests
// take their expected transcript from them.
//
// A band's table holds every row that may go out, whatever the radio reports: a set-up
// command the radio does not need, or a restore of a setting the run did not change, is a
// row that is not `sent`. So which rows there are depends only on the band, the time left
// counts all of them (it errs long rather than short), and a table made again once the
// radio has answered has the same rows in the same places. The stops are rows of their own
// (`stop`), which a caller may leave out: nothing assumes a band has all of its stops.

enum class StepKind
{
    SetUpRead,     // asks the radio for a setting before the run acts on it
    SetUpCommand,  // sets the band, CW mode, keyer speed, TUNE LP or VOX; meter data on
    StopFrequency, // tunes to a stop and locks the VFO: a stop's first row
    Carrier,       // the TUNE carrier the tuner trains on
    Unkey,         // carrier off
    Ident,         // "DE" and the call sign in Morse
    Unlock,        // VFO unlocked: a stop's last row
    BandEnd,       // the empty line after the band's stops
    Restore,       // a setting put back as the run found it
    Done           // "DONE."
};

// The radio setting a read, a set-up command, a stop or a restore is about.
enum class RadioSetting
{
    None,
    Band,
    Mode,
    KeyerSpeed,
    TuneLp,
    Vox,
    Frequency,
    Meter // the transmit meter's data (TM1/TM0)
};

struct BandStep
{
    StepKind kind = StepKind::Done;
    RadioSetting setting = RadioSetting::None;
    QString description; // what the log says
    QString command;     // the line for the radio; "" for a row that only writes the log
    int pauseMs = 0;     // the wait after it
    bool keys = false;   // keys the transmitter
    // Goes out, as the values the table was made from tell: a set-up command only where
    // the radio differs from what the run needs, a restore only for a setting the run
    // changed and whose earlier value it read.
    bool sent = true;
    // Writing it moves `setting` away from what the operator had.
    bool changes = false;
    int stop = 0;           // the stop the row belongs to, from 1; 0 for the band's own rows
    qint32 frequencyHz = 0; // that stop's frequency
};

// What the log says of a carrier; the space bar may end its pause.
inline const QString CarrierDescription = QStringLiteral("Training tuner...");

// The three reads before the first band: where the operator was, to be put back at the end.
QList<BandStep> RunStartSteps();

// The rows of band-plan row `band` (1..BandCount, its check box captioned `caption`) for a
// run that checked `checked`: the set-up, the five rows of every stop, then the wrap-up,
// which after the run's last band (`lastBand`) also puts back band, mode and VFO A. What
// `found` holds decides which set-up commands and restores are sent and what the restores
// say; the Morse speed in `checked` is the one the band sets, and paces the identification.
QList<BandStep> BandSteps(const RunSnapshot &checked, int band, const QString &caption,
                          const RadioFindings &found, bool lastBand);

// `steps` with only the stops numbered in `stops` (from 1): a retrain's table, the band's
// set-up and wrap-up as in a whole band's, and only the stops it visits.
QList<BandStep> OnlyStops(QList<BandStep> steps, const QList<int> &stops);

// Puts back what the run changed, as a band's wrap-up and a stopped run do: the meter data
// off once the run turned it on, keyer speed, TUNE LP and VOX; with `wholeRun` then band, mode and
// VFO A, all three once any of them is to be put back (a band change brings back that band's own
// mode and frequency).
QList<BandStep> RestoreSteps(const RadioFindings &found, bool wholeRun);

// "DE" and the call sign, with a pause long enough for the radio to key it at the speed the
// band set (never shorter than the usual 4.5 s).
BandStep IdentStep(const RunSnapshot &checked);

// What `step` changes on the radio counts from the moment it is written: an abort during
// its pause then puts it back. Notes that in `found`.
void NoteWriting(const BandStep &step, RadioFindings &found);
// `step` was written: a restored setting no longer counts as changed, and back on a band
// the run never set up, neither do its mode and frequency.
void NoteWritten(const BandStep &step, RadioFindings &found);
