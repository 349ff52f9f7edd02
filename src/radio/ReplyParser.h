#pragma once

#include "training/Delay.h"

#include <QString>
#include <QStringList>

// The radio settings a run changes, as they were read before it, so they can be restored.
struct SavedRadioValues
{
    QString OldKeyerSpeed;
    QString OldTuneLP;
    QString OldVOX;
    // Where the operator was before the run: band number, mode digit, VFO A in hertz.
    QString OldBand;
    QString OldMode;
    QString OldFrequency;
};

// Decodes the reply TempStr to the query LastCommand (both with their ";"). The value is
// the reply's characters after the command, without the final ";", a leading "." and
// (except for "VXC;" and "BN;") leading zeros; a reply no longer than the query gives an
// empty value. For the six queries whose values a run puts back ("KS;", "ME0069;",
// "VXC;", "BN;", "MD;", "FA;") the value is also saved in `saved` and the result is a
// readable sentence; for any other query the result is the value itself. Those values go
// back into the radio later, so a reply to them counts only in the radio's documented
// form: "KS" + three digits from 008 to 100, "ME0069." + four digits up to
// MaxTuneLpWatts, "VXC0" or "VXC1", "BN" + two digits from 00 to 10, "MD" + a mode digit
// (1 to 7, or 9), "FA" + eleven digits from 100 kHz to 54 MHz, each with its ";". Any
// other reply to them is no answer: nothing is saved and the result is empty. A TUNE LP
// of 0000 is read, saved and shown as 0 watts, but TuneLpRestorable says no to it. Never
// reads outside its input.
QString ParseRadioRespones(const QString &TempStr, const QString &LastCommand,
                           SavedRadioValues &saved);

// A saved TUNE LP level the radio takes back: 1 to MaxTuneLpWatts watts.
bool TuneLpRestorable(const QString &watts);

// The red log line due when the run acts on the value that `query` (one of the six above)
// reads and no value of that setting is saved, so the run will not put it back and the
// operator should check
// it: "Could not read the keyer speed; it will not be restored." and the same for the TUNE
// LP level, the VOX setting, the band, the mode and the VFO A frequency. A saved TUNE LP
// of 0 W was read but will not be restored either: "The radio reported TUNE LP 0 W; it
// will not be restored." A value read for an earlier band of the run is still restored,
// so it makes no line. "" also for other queries, in a dry run (nothing was asked) and
// after an abort.
QString UnreadValueWarning(const QString &query, const SavedRadioValues &saved,
                           const PaceFlags &flags);

// The setting one of the six queries reads, as those lines name it ("the keyer speed");
// "" for any other query.
QString SettingName(const QString &query);

// Longest unterminated tail kept in `pending`. The radio's frames are far shorter; of a
// longer tail only its last MaxPendingReply characters are kept, so a babbling peer
// cannot grow memory and an answer that ends it still counts.
constexpr int MaxPendingReply = 4096;

// Removes the complete ";"-terminated frames from the front of `pending` and returns
// them, each with its ";". CR, LF, tabs and blanks between frames are dropped and so
// are empty frames. An unterminated tail stays in `pending` (without the blanks in
// front of it), cut to its last MaxPendingReply characters.
QStringList TakeFrames(QString &pending);

// The answer to `query` (e.g. "IF;") that ends the last frame ending in one: the query's
// command, then only digits or "." (at least one), then ";"; for the six queries above
// only the documented form ParseRadioRespones accepts. Whatever came before it in its
// frame is left off. "" when no frame ends in an answer.
QString AnswerFor(const QStringList &frames, const QString &query);
