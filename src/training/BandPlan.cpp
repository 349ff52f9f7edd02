#include "training/BandPlan.h"

#include <array>

// clang-format off
const std::array<Tvalues, BandCount> frequency = {{
    {  1805000,  1995000,  10000, 20, "160m" },
    {  3510000,  3990000,  20000, 25, "80m"  },
    {  5250000,  5405000,  20000,  5, "60m"  },
    {  7010000,  7290000,  20000, 15, "40m"  },
    { 10110000, 10130000,  20000,  2, "30m"  },
    { 14010000, 14330000,  20000, 17, "20m"  },
    { 18070000, 18150000,  20000,  5, "17m"  },
    { 21010000, 21430000,  20000, 22, "15m"  },
    { 24890000, 24990000,  20000,  6, "12m"  },
    { 28050000, 29650000, 100000, 17, "10m"  },
    { 50100000, 53900000, 200000, 20, "6m"   },
}};
// clang-format on

const std::array<qint32, 5> freq60m = {5332000, 5348000, 5358500, 5373000, 5405000};

namespace {

// Whole part, the locale's decimal point, then `decimals` digits of value / 10^6.
// Integer arithmetic keeps every digit exact; no group separators are ever added.
QString MegaHertz(qint32 hz, int decimals, const QLocale &locale)
{
    qint64 scale = 1;
    for (int d = decimals; d < 6; ++d)
        scale *= 10;
    const qint64 units = qint64(hz) / scale; // truncation is exact: stops are multiples
    qint64 unitsPerMHz = 1;
    for (int d = 0; d < decimals; ++d)
        unitsPerMHz *= 10;
    const QString whole = QString::number(units / unitsPerMHz);
    const QString frac =
        QString::number(units % unitsPerMHz).rightJustified(decimals, QLatin1Char('0'));
    return whole + locale.decimalPoint() + frac;
}

} // namespace

void FormatStrings(QString &xmtStr, QString &xmt2Str, qint32 &currentFreq, int i, int count,
                   const QLocale &locale)
{
    if (i == Band60m) {
        if (count >= 1 && count <= int(freq60m.size()))
            currentFreq = freq60m[std::size_t(count - 1)];
        xmtStr = MegaHertz(currentFreq, 4, locale);
        xmt2Str = QString::number(currentFreq);
    } else {
        xmtStr = MegaHertz(currentFreq, 3, locale);
        xmt2Str = QString::number(currentFreq / 1000);
    }
}

namespace {

QList<qint32> ComputeBandStops(int i)
{
    QList<qint32> stops;
    const Tvalues &row = frequency[std::size_t(i - 1)];
    QString xmtStr;
    QString xmt2Str;
    qint32 currentFreq = row.start;
    int count = 1;
    while (row.stop >= currentFreq) {
        FormatStrings(xmtStr, xmt2Str, currentFreq, i, count, QLocale::c());
        stops.append(currentFreq);
        currentFreq += row.step;
        count += 1;
    }
    return stops;
}

} // namespace

QList<qint32> BandStops(int i)
{
    if (i < 1 || i > BandCount)
        return {};
    // The report's plot asks for them for every mark and tick it draws: worked out once.
    static const std::array<QList<qint32>, BandCount> all = [] {
        std::array<QList<qint32>, BandCount> stops;
        for (int band = 1; band <= BandCount; ++band)
            stops[std::size_t(band - 1)] = ComputeBandStops(band);
        return stops;
    }();
    return all[std::size_t(i - 1)];
}
