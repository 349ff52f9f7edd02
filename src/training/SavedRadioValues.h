#pragma once

#include "training/Delay.h"

#include <QString>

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

// The value of the reply TempStr to the query LastCommand (ReplyValue, radio/ReplyParser.h).
// For the six queries whose values a run puts back it is also saved in `saved`, and the
// result is the log's sentence for it (DescribeValue); a reply to them that is no answer
// saves nothing and gives "". For any other query the result is the value itself.
QString ParseRadioRespones(const QString &TempStr, const QString &LastCommand,
                           SavedRadioValues &saved);

// The red log line due when the run acts on the value that `query` (one of those six)
// reads and no value of that setting is saved, so the run will not put it back and the
// operator should check it: "Could not read the keyer speed; it will not be restored." and
// the same for the TUNE LP level, the VOX setting, the band, the mode and the VFO A
// frequency. A saved TUNE LP of 0 W was read but will not be restored either: "The radio
// reported TUNE LP 0 W; it will not be restored." A value read for an earlier band of the
// run is still restored, so it makes no line. "" also for other queries, in a dry run
// (nothing was asked) and after an abort.
QString UnreadValueWarning(const QString &query, const SavedRadioValues &saved,
                           const PaceFlags &flags);
