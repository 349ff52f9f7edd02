// The frequency axis's labelled ticks of a band's panel.

#include "app/report/SwrPlot.h"

#include "training/BandPlan.h"

#include <QFontMetricsF>

#include <optional>

namespace {

constexpr int kEveryStopLabels = 12; // more stops than this get round frequencies instead
constexpr qsizetype kKeptTickPlaces = 64;

QString MegahertzText(qint32 hz, int decimals, const QLocale &locale)
{
    qint32 unit = 1;
    for (int d = decimals; d < 6; ++d)
        unit *= 10;
    const QString whole = QString::number(hz / 1000000);
    if (decimals == 0)
        return whole;
    const QString fraction =
        QString::number(hz % 1000000 / unit).rightJustified(decimals, QLatin1Char('0'));
    return whole + locale.decimalPoint() + fraction;
}

// The fewest decimals that write every multiple of `step` hertz exactly.
int DecimalsFor(qint64 step)
{
    int decimals = 0;
    qint64 unit = 1000000;
    while (decimals < 6 && step % unit != 0) {
        unit /= 10;
        ++decimals;
    }
    return decimals;
}

} // namespace

bool SwrPlot::TickPlace::operator==(const TickPlace &other) const
{
    return row == other.row && area == other.area && box == other.box && font == other.font &&
           locale == other.locale;
}

QList<SwrPlot::Tick> SwrPlot::FrequencyTicks(int row, const QSize &size) const
{
    // The same for every redraw of a panel of the same place, font and locale: worked out
    // once, as a run that changes one stop at a time redraws the plot after each.
    const TickPlace key{row, plotArea(row, size), panel(row, size), font().key(), locale().name()};
    for (const auto &[place, ticks] : std::as_const(m_ticks)) {
        if (place == key)
            return ticks;
    }
    if (m_ticks.size() >= kKeptTickPlaces)
        m_ticks.clear();
    const QList<Tick> ticks = computeTicks(key);
    m_ticks.append({key, ticks});
    return ticks;
}

QList<SwrPlot::Tick> SwrPlot::computeTicks(const TickPlace &place) const
{
    const int row = place.row;
    const QRectF &area = place.area;
    const QRectF &box = place.box;
    const QFontMetricsF fm(font());
    const qreal gap = fm.horizontalAdvance(QLatin1Char('0'));
    // Kept inside the panel, and clear of the SWR scale's labels.
    const auto ticksAt = [&](const QList<qint32> &hzs, std::optional<int> decimals) {
        QList<Tick> ticks;
        for (const qint32 hz : hzs) {
            StopRecord stop;
            stop.row = row;
            stop.hz = hz;
            const QString text =
                decimals ? MegahertzText(hz, *decimals, locale()) : stop.Megahertz(locale());
            const qreal x = xOf(hz, row, area);
            const qreal width = fm.horizontalAdvance(text);
            const qreal left =
                std::max(area.left() - 4, std::min(x - width / 2, box.right() - 2 - width));
            ticks.append({hz, x, QRectF(left, area.bottom() + 5, width, fm.height()), text});
        }
        return ticks;
    };
    const auto apart = [&](const QList<Tick> &ticks) {
        for (qsizetype k = 1; k < ticks.size(); ++k) {
            if (ticks[k].label.left() < ticks[k - 1].label.right() + gap)
                return false;
        }
        return true;
    };

    const QList<qint32> stops = BandStops(row);
    if (stops.isEmpty())
        return {};
    if (stops.size() <= kEveryStopLabels) {
        const QList<Tick> everyStop = ticksAt(stops, std::nullopt);
        if (apart(everyStop))
            return everyStop;
    }
    // Round frequencies: the smallest step (1, 2 or 5 times a power of ten) that fits.
    const qint64 low = stops.first();
    const qint64 high = stops.last();
    const qint64 pad = std::max<qint64>((high - low) * 6 / 100, 1);
    for (qint64 decade = 1000; decade <= 10000000; decade *= 10) {
        for (const qint64 step : {decade, 2 * decade, 5 * decade}) {
            QList<qint32> roundHz;
            for (qint64 hz = (low - pad + step - 1) / step * step; hz <= high + pad; hz += step)
                roundHz.append(qint32(hz));
            if (roundHz.size() < 2)
                return ticksAt({stops.first()}, std::nullopt);
            const QList<Tick> ticks = ticksAt(roundHz, DecimalsFor(step));
            if (apart(ticks))
                return ticks;
        }
    }
    return ticksAt({stops.first()}, std::nullopt);
}
