#pragma once

#include "radio/TxMeter.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>

// What a run learnt about the tuner: for every stop it planned, whether the carrier there
// ended on a match.

enum class StopResult
{
    NotReached, // the run ended before this stop
    Matched,    // the last SWR of the carrier at or below the threshold
    HighSwr,    // the last SWR above it
    NoReading,  // the carrier brought no reading (a dry run, or a radio that sends none)
    Skipped,    // the operator ended the carrier early with the space bar
    Stopped,    // the run was stopped during the carrier (Escape, Stop, a close, a signal)
    TimedOut,   // the link cut the carrier for running past its time
    Refused     // the radio refused the carrier: nothing was sent there
};

// "matched", "high SWR", "no reading", "skipped", "not reached", "stopped", "timed out",
// "refused": the names the report files and the report window use.
QString ResultText(StopResult result);

// Every result but a match leaves the stop to be trained again.
inline bool IsUnmatched(StopResult result)
{
    return result != StopResult::Matched;
}

// SWR 2.0:1, the usual limit for a transmitter to give its full power into.
constexpr int DefaultSwrThresholdTenths = 20;

// What a carrier's readings mean against the threshold (both SWRs in tenths).
StopResult Classify(const StopReadings &readings, int thresholdTenths, bool skipped);

struct StopRecord
{
    int row = 0;   // band-plan row, 1 to BandCount
    qint32 hz = 0; // the stop's frequency
    StopResult result = StopResult::NotReached;
    int lastSwrTenths = 0; // 0: no reading
    int lowestSwrTenths = 0;
    int forwardRaw = 0; // as the meter sent it, in `scale`
    PowerScale scale = PowerScale::Watts;
    int readings = 0;

    bool HasReading() const { return readings > 0; }
    QString Band() const;
    // MHz with three decimals (four on 60 m); a dot, as files want, unless told otherwise.
    QString Megahertz(const QLocale &locale = QLocale::c()) const;
    // The forward power in watts ("30", "2.5"), with a dot unless told otherwise; "" without
    // a reading.
    QString ForwardWatts(const QLocale &locale = QLocale::c()) const;
};

class SwrReport
{
public:
    // A run over these band-plan rows is about to start: every stop of them, not reached.
    static SwrReport Planned(const QList<int> &rows, int thresholdTenths,
                             const QDateTime &started = QDateTime::currentDateTimeUtc());

    QList<StopRecord> stops;
    int thresholdTenths = DefaultSwrThresholdTenths;
    QDateTime started; // UTC

    // The index of the stop at `hz` on `row`, or -1.
    int IndexOf(int row, qint32 hz) const;
    // The stop's carrier is over (or a retrain visited it again): its row now says what
    // the readings showed against the report's threshold.
    void Record(int index, const StopReadings &readings, PowerScale scale, bool skipped);
    // The same for a carrier that ended another way than on time: `how` is Skipped, Stopped,
    // TimedOut or Refused; NotReached for one that ran its time.
    void Record(int index, const StopReadings &readings, PowerScale scale, StopResult how);
    // The stops a retrain visits, in the report's order: every one not matched.
    QList<int> ToRetrain() const;
    // The same stops by band-plan row, in ascending order as a run takes its bands, each
    // stop by its number in the band (from 1) as the band's table numbers it.
    QMap<int, QList<int>> ToRetrainByBand() const;
};

// The log's line after a stop's carrier, e.g. "SWR 1.3:1 at 10.110 MHz (matched).",
// "No SWR reading at 10.110 MHz." or "No SWR reading at 10.110 MHz (stopped).", its
// numbers as the log shows them.
QString StopSummary(const StopRecord &stop, const QLocale &locale = QLocale());
