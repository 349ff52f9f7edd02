#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>

namespace k4sim {

// The antenna tuner behind the radio, as its transmit meter shows it. A segment is the
// kilohertz VFO A is on when the carrier starts (the stops of a run lie in different
// ones). During a carrier the SWR falls in a straight line from StartSwrTenths to the
// segment's match, reached after the settle time; the tuner then remembers the segment,
// so a later carrier there starts matched. A segment it never matches falls only to
// NoMatchSwrTenths and stays there.
class Tuner
{
public:
    static constexpr int StartSwrTenths = 45;
    static constexpr int NoMatchSwrTenths = 32;

    Tuner(int settleMs, const QList<int> &neverMatchKHz);

    // The SWR in tenths after `carrierMs` of carrier in `segmentKHz`.
    int Swr(int segmentKHz, qint64 carrierMs);
    // Between 1.1:1 and 1.5:1, so a plot of several segments is not one flat line.
    static int MatchSwr(int segmentKHz) { return 11 + segmentKHz % 5; }

private:
    int m_settleMs;
    QSet<int> m_neverMatch;
    QSet<int> m_matched;
};

// "TM" + ALC, compression, forward power and SWR, three digits each, then ";".
QByteArray MeterFrame(int alc, int compression, int forward, int swrTenths);

// Frames no reading may come from, in turn: too short, a letter among the digits, 13
// digits, an SWR of 000 (the radio's "nothing to measure") and one of 005 (below 1.0:1,
// which no load shows).
constexpr int BadMeterFrameKinds = 5;
QByteArray BadMeterFrame(int n);

} // namespace k4sim
