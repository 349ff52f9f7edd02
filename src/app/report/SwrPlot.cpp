/*
 * Paints the last SWR of a report's stops as marks in one panel per band, under a legend that
 * wraps to the width. Every position is worked out afresh from the report, the font, the locale
 * and the size asked for: the legend's height sets where the panels start, a panel gives its plot
 * area, and xOf() and place() map frequency and SWR into that area. The widget's painting and
 * Image() both go through draw(), and Marks() uses the same geometry, so what it returns matches
 * what is drawn. SWR values are whole tenths throughout, so 25 means 2.5:1.
 */
#include "app/report/SwrPlot.h"

#include "app/report/PlotMarks.h"
#include "app/widgets/LogColors.h"
#include "training/BandPlan.h"
#include "util/Contrast.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kLowestSwr = 10; // 1.0:1, the bottom of every scale
constexpr int kColumns = 3;    // panels side by side at the most
// Width of the dashed line's sample in the legend. Legend() reserves it and draw() fills it, so
// both have to use this value.
constexpr qreal kThresholdSample = 24;

// Assistive tools learn that this is a chart, not a bare pane.
QAccessibleInterface *ChartFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("SwrPlot") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
    // A null result tells Qt to go on to its other factories.
    return nullptr;
}

QColor TextColor(const QPalette &palette)
{
    return palette.color(QPalette::Text);
}

QColor Background(const QPalette &palette)
{
    return palette.color(QPalette::Base);
}

} // namespace

SwrPlot::SwrPlot(QWidget *parent) : QWidget(parent)
{
    // The initializer of a static local runs once, so only the first plot installs the factory.
    static const bool installed = [] {
        QAccessible::installFactory(ChartFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("Plot"));
    // draw() fills the whole background itself.
    setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("SWR against frequency"));
    // Goes through the setter so that the description, which quotes the threshold, is there before
    // the first real report.
    SetReport(SwrReport());
}

void SwrPlot::SetReport(const SwrReport &report)
{
    m_report = report;
    setAccessibleDescription(
        QStringLiteral("The last SWR of every stop against its frequency, one panel per band, "
                       "with the threshold of %1:1 as a dashed line and each result in a mark "
                       "of its own. The table lists the same stops as text.")
            .arg(swrText(m_report.thresholdTenths)));
    // The number of bands and the legend's wording feed the size hints, so a new report can change
    // the room the plot asks for.
    updateGeometry();
    update();
}

QString SwrPlot::swrText(int tenths) const
{
    return SwrText(tenths, locale());
}

QList<int> SwrPlot::bandRows() const
{
    // Rows keep the order of their first appearance: stops on rows 3, 3, 5, 3 give 3, 5. That
    // order decides which panel a band gets.
    QList<int> rows;
    for (const StopRecord &stop : m_report.stops) {
        if (!rows.contains(stop.row))
            rows.append(stop.row);
    }
    return rows;
}

int SwrPlot::topSwr() const
{
    // At least 3:1, so a match and a miss are far apart; at most 5:1, so the region that
    // matters is not squashed by one wild reading (which is drawn at the top edge).
    int top = std::max(30, m_report.thresholdTenths + 10);
    for (const StopRecord &stop : m_report.stops)
        top = std::max(top, stop.lastSwrTenths);
    // Rounds up to a whole SWR, so that the last grid line falls on the top edge. A threshold of
    // 25 with no higher reading gives 35, then 44 / 10 * 10 = 40. The result is at least 30, which
    // keeps the divisions by top - kLowestSwr away from zero.
    top = (top + 9) / 10 * 10;
    return std::min(top, 50);
}

QList<SwrPlot::LegendEntry> SwrPlot::Legend(int width) const
{
    const QFontMetricsF fm(font());
    const qreal lineHeight = fm.height() * 1.4;
    QList<LegendEntry> entries;
    qreal x = 8;
    qreal centre = fm.height();
    const auto add = [&](const QString &words, qreal sample) {
        const qreal entryWidth = sample + 5 + fm.horizontalAdvance(words);
        // An entry that is too wide even for an empty line stays where it is: without x > 8 it
        // would only leave a blank line above it.
        if (x > 8 && x + entryWidth > width - 8) {
            x = 8;
            centre += lineHeight;
        }
        entries.append({words, QRectF(x, centre - fm.height() / 2, entryWidth, fm.height())});
        x += entryWidth + 18;
    };
    // The result marks come first and the threshold last; draw() tells the entries apart by that
    // order.
    for (const ResultMark &mark : ResultMarks())
        add(ResultText(mark.result), 3 * kMarkRadius);
    add(QStringLiteral("threshold %1:1").arg(swrText(m_report.thresholdTenths)), kThresholdSample);
    return entries;
}

qreal SwrPlot::legendHeight(int width) const
{
    const QFontMetricsF fm(font());
    // The threshold entry is added whatever the report holds, so last() has an entry, and it sits
    // on the lowest line.
    return Legend(width).last().place.bottom() + fm.height() * 0.5;
}

QRectF SwrPlot::panel(int row, const QSize &size) const
{
    const QList<int> rows = bandRows();
    // An empty report counts as one panel, which keeps the divisions below from dividing by zero.
    const int n = std::max<int>(int(rows.size()), 1);
    const int columns = std::min(n, kColumns);
    const int lines = (n + columns - 1) / columns;
    const qreal legend = legendHeight(size.width());
    const qreal width = qreal(size.width()) / columns;
    const qreal height = (size.height() - legend) / lines;
    // Panels fill line by line. With five bands there are three columns and (5 + 2) / 3 = 2 lines,
    // and the fifth band, k = 4, lands in the second column of the second line. A row that is not
    // in the report gives -1 and so takes the first place.
    const int k = std::max<int>(int(rows.indexOf(row)), 0);
    return QRectF(width * (k % columns), legend + height * (k / columns), width, height);
}

QRectF SwrPlot::plotArea(int row, const QSize &size) const
{
    const QFontMetricsF fm(font());
    // Room for the widest scale label expected, two digits with the locale's decimal point, plus
    // the gap to the axis. The top margin holds the band's title, the bottom one the ticks and
    // their labels.
    const qreal left = fm.horizontalAdvance(swrText(99)) + 12;
    const qreal top = fm.height() * 1.5;
    const qreal bottom = fm.height() + 10;
    return panel(row, size).adjusted(left, top, -14, -bottom);
}

qreal SwrPlot::xOf(qint32 hz, int row, const QRectF &area) const
{
    // The axis spans the band plan's stops, not the report's, so it stays put while a report fills
    // up.
    const QList<qint32> stops = BandStops(row);
    const qreal low = stops.isEmpty() ? hz : stops.first();
    const qreal high = stops.isEmpty() ? hz : stops.last();
    // A margin of 6% at each end keeps the outer marks off the frame. Stops from 7,000,000 to
    // 7,200,000 Hz get a pad of 12,000, so the first lies at 12,000 / 224,000 of the width. With a
    // single stop the pad of 1 avoids 0 / 0 and puts it in the middle, 1 / 2.
    const qreal pad = high > low ? (high - low) * 0.06 : 1;
    return area.left() + (hz - low + pad) / (high - low + 2 * pad) * area.width();
}

QPointF SwrPlot::place(const StopRecord &stop, const QRectF &area) const
{
    const qreal x = xOf(stop.hz, stop.row, area);
    if (!stop.HasReading())
        return {x, area.bottom()};
    // Readings off the scale are held at its edges. On a scale up to 40, a reading of 25 lies at
    // 15 / 30, half the height.
    const int swr = std::clamp(stop.lastSwrTenths, kLowestSwr, topSwr());
    return {x, area.bottom() - qreal(swr - kLowestSwr) / (topSwr() - kLowestSwr) * area.height()};
}

QList<SwrPlot::Mark> SwrPlot::Marks(const QSize &size) const
{
    QList<Mark> marks;
    // One mark per stop in the report's order, so a mark's position in the list equals its index.
    for (int k = 0; k < m_report.stops.size(); ++k) {
        const StopRecord &stop = m_report.stops[k];
        marks.append(
            {k, place(stop, plotArea(stop.row, size)), stop.result, IsUnmatched(stop.result)});
    }
    return marks;
}

QColor SwrPlot::PointColor(const QPalette &palette)
{
    return ReadableOn(palette.color(QPalette::Highlight), Background(palette), kNonTextContrast);
}

QColor SwrPlot::WarningColor(const QPalette &palette)
{
    return LogTextColor(LogColor::Notice, Background(palette), TextColor(palette));
}

void SwrPlot::drawPanel(QPainter &painter, int row, const QSize &size,
                        const QPalette &palette) const
{
    const QColor text = TextColor(palette);
    const QColor grid = MixColors(text, Background(palette), 0.8);
    const QFontMetricsF fm(font());
    const QRectF area = plotArea(row, size);
    const int top = topSwr();
    // The same mapping as in place(), but without the clamp, so callers must pass a value within
    // the scale.
    const auto height = [&](int tenths) {
        return area.bottom() - qreal(tenths - kLowestSwr) / (top - kLowestSwr) * area.height();
    };

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(text);
    // Band rows count from 1, the table from 0.
    const QString band = QLatin1String(frequency[std::size_t(row - 1)].band);
    const QPointF title(area.left(), area.top() - fm.descent() - 4);
    painter.drawText(title, band);
    painter.setFont(font());
    // The band's name was drawn in bold, so its width has to be measured in bold too; fm knows
    // only the plain font.
    painter.drawText(title + QPointF(QFontMetricsF(bold).horizontalAdvance(band), 0),
                     QStringLiteral(" (MHz)"));

    for (int swr = kLowestSwr; swr <= top; swr += 10) {
        const qreal at = height(swr);
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(area.left(), at), QPointF(area.right(), at));
        painter.setPen(text);
        // The box starts at the drawing's left edge in every column; right alignment is what puts
        // the label beside its own panel's axis.
        painter.drawText(QRectF(0, at - fm.height() / 2, area.left() - 6, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, swrText(swr));
    }
    painter.setPen(QPen(grid, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);

    // A short tick at every stop; a longer one with its frequency where the labels fit.
    for (const qint32 hz : BandStops(row)) {
        const qreal x = xOf(hz, row, area);
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 3));
    }
    for (const Tick &tick : FrequencyTicks(row, size)) {
        painter.setPen(QPen(text, 1));
        painter.drawLine(QPointF(tick.x, area.bottom()), QPointF(tick.x, area.bottom() + 5));
        painter.drawText(tick.label, Qt::AlignLeft | Qt::AlignTop, tick.text);
    }

    // topSwr() stops at 50, so a higher threshold has no place on the scale and its line is left
    // out.
    if (m_report.thresholdTenths <= top)
        DrawThresholdLine(painter, {area.left(), height(m_report.thresholdTenths)}, area.width(),
                          text);

    const QColor point = PointColor(palette);
    const QColor warning = WarningColor(palette);
    // Marks go last, on top of the grid and the threshold line.
    for (const StopRecord &stop : m_report.stops) {
        if (stop.row != row)
            continue;
        const QPointF at = place(stop, area);
        DrawMark(painter, stop.result, at, IsUnmatched(stop.result) ? warning : point);
        // Above the scale: drawn on its top edge, with the value beside it.
        if (stop.HasReading() && stop.lastSwrTenths > top) {
            painter.setPen(text);
            painter.drawText(at + QPointF(kMarkRadius + 3, fm.ascent() / 2),
                             swrText(stop.lastSwrTenths));
        }
    }
}

void SwrPlot::draw(QPainter &painter, const QSize &size, const QPalette &palette) const
{
    const QColor text = TextColor(palette);
    const QFontMetricsF fm(font());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    // A new QImage starts with uninitialized pixels, so the fill has to come before anything else.
    painter.fillRect(QRect(QPoint(0, 0), size), Background(palette));

    const QList<LegendEntry> legend = Legend(size.width());
    for (qsizetype k = 0; k < legend.size(); ++k) {
        const QRectF entry = legend[k].place;
        const QPointF centre(entry.left(), entry.center().y());
        qreal sample = kThresholdSample;
        if (k < ResultMarks().size()) {
            const StopResult result = ResultMarks().at(k).result;
            // The sample widths here must equal those Legend() measured with, or the words would
            // not fit their place.
            sample = 3 * kMarkRadius;
            DrawMark(painter, result, centre + QPointF(sample / 2, 0),
                     IsUnmatched(result) ? WarningColor(palette) : PointColor(palette));
        } else {
            DrawThresholdLine(painter, centre, sample, text);
        }
        painter.setPen(text);
        painter.drawText(entry.adjusted(sample + 5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         legend[k].words);
    }

    if (m_report.stops.isEmpty()) {
        painter.setPen(text);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
                         QStringLiteral("No stops yet."));
        return;
    }
    for (const int row : bandRows())
        drawPanel(painter, row, size, palette);
}

// Colours come from the palette given, while font and locale remain the widget's own.
QImage SwrPlot::Image(const QSize &size, const QPalette &palette) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    draw(painter, size, palette);
    return image;
}

void SwrPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, size(), palette());
}

QSize SwrPlot::sizeHint() const
{
    // Four bands make two lines of three columns: 780 wide, and 440 high plus the legend as it
    // wraps at that width.
    const int n = std::max<int>(int(bandRows().size()), 1);
    const int lines = (n + kColumns - 1) / kColumns;
    const int width = std::min(n, kColumns) * 260;
    return {width, int(legendHeight(width)) + lines * 220};
}

QSize SwrPlot::minimumSizeHint() const
{
    const int n = std::max<int>(int(bandRows().size()), 1);
    const int lines = (n + kColumns - 1) / kColumns;
    // A narrower plot can wrap the legend into more lines, so its height is measured again at this
    // width.
    const int width = std::min(n, kColumns) * 160;
    return {width, int(legendHeight(width)) + lines * 140};
}
