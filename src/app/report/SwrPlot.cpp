#include "app/report/SwrPlot.h"

#include "app/widgets/LogColors.h"
#include "training/BandPlan.h"
#include "util/Contrast.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kLowestSwr = 10; // 1.0:1, the bottom of every scale
constexpr int kColumns = 3;    // panels side by side at the most
constexpr qreal kPoint = 4.5;  // radius of a point, half the side of a square

// Assistive tools learn that this is a chart, not a bare pane.
QAccessibleInterface *ChartFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("SwrPlot") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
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

void DrawPoint(QPainter &painter, const QPointF &at, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(at, kPoint, kPoint);
}

void DrawSquare(QPainter &painter, const QPointF &at, const QColor &color, bool filled)
{
    painter.setPen(QPen(color, 2));
    painter.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
    painter.drawRect(QRectF(at.x() - kPoint, at.y() - kPoint, 2 * kPoint, 2 * kPoint));
}

void DrawThresholdSample(QPainter &painter, const QPointF &from, qreal length, const QColor &color)
{
    painter.setPen(QPen(color, 1.5, Qt::DashLine));
    painter.drawLine(from, from + QPointF(length, 0));
}

} // namespace

SwrPlot::SwrPlot(QWidget *parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(ChartFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("Plot"));
    setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("SWR against frequency"));
    SetReport(SwrReport());
}

void SwrPlot::SetReport(const SwrReport &report)
{
    m_report = report;
    setAccessibleDescription(
        QStringLiteral("The last SWR of every stop against its frequency, one panel per band, "
                       "with the threshold of %1:1 as a dashed line and the stops that did not "
                       "match as squares. The table lists the same stops as text.")
            .arg(SwrText(m_report.thresholdTenths)));
    updateGeometry();
    update();
}

QList<int> SwrPlot::bandRows() const
{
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
    top = (top + 9) / 10 * 10;
    return std::min(top, 50);
}

QRectF SwrPlot::plotArea(int row, const QSize &size) const
{
    const QFontMetricsF fm(font());
    const QList<int> rows = bandRows();
    const int n = std::max<int>(int(rows.size()), 1);
    const int columns = std::min(n, kColumns);
    const int lines = (n + columns - 1) / columns;
    const qreal legend = fm.height() * 2;
    const qreal width = qreal(size.width()) / columns;
    const qreal height = (size.height() - legend) / lines;
    const int k = std::max<int>(int(rows.indexOf(row)), 0);
    const QRectF panel(width * (k % columns), legend + height * (k / columns), width, height);
    const qreal left = fm.horizontalAdvance(QStringLiteral("99.9")) + 12;
    const qreal top = fm.height() * 1.5;
    const qreal bottom = fm.height() + 10;
    return panel.adjusted(left, top, -14, -bottom);
}

QPointF SwrPlot::place(const StopRecord &stop, const QRectF &area) const
{
    const QList<qint32> stops = BandStops(stop.row);
    const qreal low = stops.isEmpty() ? stop.hz : stops.first();
    const qreal high = stops.isEmpty() ? stop.hz : stops.last();
    const qreal pad = high > low ? (high - low) * 0.06 : 1;
    const qreal x = area.left() + (stop.hz - low + pad) / (high - low + 2 * pad) * area.width();
    if (!stop.HasReading())
        return {x, area.bottom()};
    const int swr = std::clamp(stop.lastSwrTenths, kLowestSwr, topSwr());
    return {x, area.bottom() - qreal(swr - kLowestSwr) / (topSwr() - kLowestSwr) * area.height()};
}

QList<SwrPlot::Mark> SwrPlot::Marks(const QSize &size) const
{
    QList<Mark> marks;
    for (int k = 0; k < m_report.stops.size(); ++k) {
        const StopRecord &stop = m_report.stops[k];
        marks.append({k, place(stop, plotArea(stop.row, size)), IsUnmatched(stop.result)});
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

void SwrPlot::draw(QPainter &painter, const QSize &size, const QPalette &palette) const
{
    const QColor text = TextColor(palette);
    const QColor grid = MixColors(text, Background(palette), 0.8);
    const QColor point = PointColor(palette);
    const QColor warning = WarningColor(palette);
    const QFontMetricsF fm(font());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    painter.fillRect(QRect(QPoint(0, 0), size), Background(palette));

    // The legend, in one line above the panels.
    qreal x = 8;
    const qreal y = fm.height();
    const auto label = [&](const QString &words) {
        painter.setPen(text);
        painter.drawText(QPointF(x, y + fm.ascent() / 2 - 1), words);
        x += fm.horizontalAdvance(words) + 18;
    };
    DrawPoint(painter, {x + kPoint, y}, point);
    x += 2 * kPoint + 5;
    label(QStringLiteral("matched"));
    DrawSquare(painter, {x + kPoint, y}, warning, true);
    x += 2 * kPoint + 5;
    label(QStringLiteral("not matched"));
    DrawSquare(painter, {x + kPoint, y}, warning, false);
    x += 2 * kPoint + 5;
    label(QStringLiteral("no SWR read"));
    DrawThresholdSample(painter, {x, y}, 24, text);
    x += 29;
    label(QStringLiteral("threshold %1:1").arg(SwrText(m_report.thresholdTenths)));

    if (m_report.stops.isEmpty()) {
        painter.setPen(text);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
                         QStringLiteral("No stops yet."));
        return;
    }

    const int top = topSwr();
    const auto height = [&](const QRectF &area, int tenths) {
        return area.bottom() - qreal(tenths - kLowestSwr) / (top - kLowestSwr) * area.height();
    };
    for (const int row : bandRows()) {
        const QRectF area = plotArea(row, size);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(text);
        painter.drawText(QPointF(area.left(), area.top() - fm.descent() - 4),
                         QLatin1String(frequency[std::size_t(row - 1)].band));
        painter.setFont(font());

        for (int swr = kLowestSwr; swr <= top; swr += 10) {
            const qreal at = height(area, swr);
            painter.setPen(QPen(grid, 1));
            painter.drawLine(QPointF(area.left(), at), QPointF(area.right(), at));
            painter.setPen(text);
            painter.drawText(QRectF(0, at - fm.height() / 2, area.left() - 6, fm.height()),
                             Qt::AlignRight | Qt::AlignVCenter, SwrText(swr));
        }
        painter.setPen(QPen(grid, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);

        const QList<qint32> stops = BandStops(row);
        StopRecord first;
        first.row = row;
        first.hz = stops.first();
        StopRecord last = first;
        last.hz = stops.last();
        painter.setPen(text);
        const QRectF labels(area.left(), area.bottom() + 4, area.width(), fm.height());
        painter.drawText(labels, Qt::AlignLeft | Qt::AlignTop, first.Megahertz(locale()));
        if (stops.size() > 1)
            painter.drawText(labels, Qt::AlignRight | Qt::AlignTop,
                             last.Megahertz(locale()) + QStringLiteral(" MHz"));

        if (m_report.thresholdTenths <= top) {
            const qreal at = height(area, m_report.thresholdTenths);
            DrawThresholdSample(painter, {area.left(), at}, area.width(), text);
        }

        // The stops with a reading, joined in frequency order; then every stop's mark.
        QList<const StopRecord *> band;
        for (const StopRecord &stop : m_report.stops) {
            if (stop.row == row)
                band.append(&stop);
        }
        std::sort(band.begin(), band.end(),
                  [](const StopRecord *a, const StopRecord *b) { return a->hz < b->hz; });
        QPainterPath line;
        bool drawing = false;
        for (const StopRecord *stop : band) {
            if (!stop->HasReading()) {
                drawing = false;
                continue;
            }
            const QPointF at = place(*stop, area);
            if (drawing)
                line.lineTo(at);
            else
                line.moveTo(at);
            drawing = true;
        }
        painter.setPen(QPen(point, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        for (const StopRecord *stop : band) {
            const QPointF at = place(*stop, area);
            if (!IsUnmatched(stop->result))
                DrawPoint(painter, at, point);
            else
                DrawSquare(painter, at, warning, stop->HasReading());
            // Above the scale: drawn on its top edge, with the value beside it.
            if (stop->HasReading() && stop->lastSwrTenths > top) {
                painter.setPen(text);
                painter.drawText(at + QPointF(kPoint + 3, fm.ascent() / 2),
                                 SwrText(stop->lastSwrTenths));
            }
        }
    }
}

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
    const int n = std::max<int>(int(bandRows().size()), 1);
    const int lines = (n + kColumns - 1) / kColumns;
    return {std::min(n, kColumns) * 260, fontMetrics().height() * 2 + lines * 220};
}

QSize SwrPlot::minimumSizeHint() const
{
    const int n = std::max<int>(int(bandRows().size()), 1);
    const int lines = (n + kColumns - 1) / kColumns;
    return {std::min(n, kColumns) * 160, fontMetrics().height() * 2 + lines * 140};
}
