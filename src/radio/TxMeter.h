#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The radio's transmit metering. After "TM1;" it reports, whenever the readings change,
// "TM" + ALC + compression + forward power + SWR, three digits each, then ";"; "TM0;"
// stops it.

inline const QString MeterOnCommand = QStringLiteral("TM1;");
inline const QString MeterOffCommand = QStringLiteral("TM0;");

// The frame gives forward power in whole watts in the radio's QRO range and in tenths of a
// watt in its QRP range, and does not say which applies: the number is kept as sent and
// the scale travels beside it, decided by whoever knows the radio's range.
enum class PowerScale
{
    Watts,
    TenthsOfWatt
};

// The radio's range for a carrier of `watts`: its QRP range reaches up to 10 W.
PowerScale ScaleForCarrier(int watts);

struct MeterReading
{
    int alc = 0;         // bars
    int compression = 0; // dB
    int forwardRaw = 0;  // see PowerScale
    int swrTenths = 0;   // 15 is 1.5:1; never below 10 in a reading
};

// The lowest SWR there is: 1.0:1, a perfect match.
constexpr int LowestSwrTenths = 10;

// The reading in `frame`, which must be exactly "TM" + twelve digits + ";". An SWR of 000
// is the radio saying it has nothing to measure (no carrier yet), and one of 001 to 009
// (below 1.0:1) measures nothing that exists: neither is a reading, and neither may pass
// for a match.
std::optional<MeterReading> DecodeMeterFrame(QStringView frame);

// What one carrier's readings came to.
struct StopReadings
{
    int count = 0;           // readings taken; stops growing at INT_MAX
    int lastSwrTenths = 0;   // 0 while count is 0
    int lowestSwrTenths = 0; // 0 while count is 0
    int lastForwardRaw = 0;
    int malformed = 0; // meter frames in no documented form (stops growing like count)
};

// The readings of the carrier in progress. Frames that arrive while no carrier is open
// (before the first, between two, after the last) say nothing about a stop and are
// ignored. Holds a fixed handful of numbers however many frames arrive.
class TxMeter
{
public:
    // A carrier was keyed: what arrives from now on is its readings.
    void Open();
    // The carrier is off: returns its readings and ignores frames again until Open.
    StopReadings Close();
    bool IsOpen() const { return m_open; }
    // The readings so far of the carrier in progress (all zero when none is open).
    const StopReadings &Current() const { return m_readings; }

    // One meter frame: a reading, a malformed frame, or nothing outside a carrier.
    void Take(QStringView frame);

private:
    bool m_open = false;
    StopReadings m_readings;
};

// Whether `frame` is the meter's, in the documented form or not: it starts with "TM" and
// has no other capital letter. None of it is an answer to a query or worth a log line (a
// carrier brings ten a second). A capital further on may begin an answer that junk without
// a ";" of its own came in front of, so such a frame is left with the others.
bool IsMeterFrame(QStringView frame);

// Returns the frames that are not the meter's, in their order, and feeds the meter's to
// `meter`.
QStringList SplitOffMeterFrames(const QStringList &frames, TxMeter &meter);

// "1.5" for 15: an SWR with a dot, as files want, unless told otherwise; a window passes its
// locale, so its SWRs take the same separator as its frequencies.
QString SwrText(int tenths, const QLocale &locale = QLocale::c());
