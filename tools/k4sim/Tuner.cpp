/*
 * Works out the SWR a carrier shows over time and builds the meter frames, good and bad, that
 * report it.
 */
#include "Tuner.h"

#include <algorithm>

namespace k4sim {

Tuner::Tuner(int settleMs, const QList<int> &neverMatchKHz)
    : m_settleMs(std::max(settleMs, 0)), m_neverMatch(neverMatchKHz.cbegin(), neverMatchKHz.cend())
{
}

int Tuner::Swr(int segmentKHz, qint64 carrierMs)
{
    const bool never = m_neverMatch.contains(segmentKHz);
    if (!never && m_matched.contains(segmentKHz))
        return MatchSwr(segmentKHz);
    const int end = never ? NoMatchSwrTenths : MatchSwr(segmentKHz);
    // Also catches a settle time of 0, which would divide by zero below.
    if (carrierMs >= m_settleMs) {
        if (!never)
            m_matched.insert(segmentKHz);
        return end;
    }
    // Segment 14025 matches at 11, so 1500 of 3000 ms give 45 - 34 * 1500 / 3000 = 28.
    return int(StartSwrTenths - (StartSwrTenths - end) * carrierMs / m_settleMs);
}

QByteArray MeterFrame(int alc, int compression, int forward, int swrTenths)
{
    QByteArray frame = "TM";
    // Clamping keeps each field at three digits: 1200 becomes 999.
    for (const int field : {alc, compression, forward, swrTenths})
        frame += QByteArray::number(std::clamp(field, 0, 999)).rightJustified(3, '0');
    return frame + ';';
}

QByteArray BadMeterFrame(int n)
{
    static const char *const frames[] = {"TM12;", "TM00a000000015;", "TM0000000300150;",
                                         "TM000000030000;", "TM000000030005;"};
    return frames[n % BadMeterFrameKinds];
}

} // namespace k4sim
