/*
 * Draws the plot's marks and its dashed threshold line with a painter the caller supplies. One
 * table pairs each listed result with a shape and a fill, and drawing a mark looks its result up
 * there, so code that walks the table shows the same shapes that get drawn. Both drawing functions
 * change the painter's pen, and marks its brush too, without putting them back.
 */
#include "app/report/PlotMarks.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

// Built on the first call and kept until the program ends, so callers may hold the reference.
const QList<ResultMark> &ResultMarks()
{
    // One line per result; no two alike.
    static const QList<ResultMark> marks = {
        {StopResult::Matched, MarkShape::Circle, true},
        {StopResult::HighSwr, MarkShape::Square, true},
        {StopResult::NoReading, MarkShape::Square, false},
        {StopResult::Skipped, MarkShape::Diamond, false},
        {StopResult::NotReached, MarkShape::Cross, false},
        {StopResult::Stopped, MarkShape::Diamond, true},
        {StopResult::TimedOut, MarkShape::Triangle, true},
        {StopResult::Refused, MarkShape::Triangle, false},
    };
    return marks;
}

void DrawMark(QPainter &painter, StopResult result, const QPointF &at, const QColor &color)
{
    const auto &marks = ResultMarks();
    const auto mark = std::find_if(marks.begin(), marks.end(),
                                   [result](const ResultMark &m) { return m.result == result; });
    if (mark == marks.end())
        return;
    const qreal r = kMarkRadius;
    const QRectF square(at.x() - r, at.y() - r, 2 * r, 2 * r);
    // Outlines two pixels wide, so a hollow mark still shows its colour however its edges
    // are smoothed.
    painter.setPen(QPen(color, 2));
    painter.setBrush(mark->filled ? QBrush(color) : QBrush(Qt::NoBrush));
    switch (mark->shape) {
    case MarkShape::Circle:
        // Without the outline the filled circle keeps its radius of 4.5; a two-pixel pen would add
        // another pixel all round.
        if (mark->filled)
            painter.setPen(Qt::NoPen);
        painter.drawEllipse(at, r, r);
        return;
    case MarkShape::Square:
        painter.drawRect(square);
        return;
    case MarkShape::Diamond: {
        // A little larger than the square: a diamond of the same width looks smaller.
        const qreal d = r * 1.3;
        painter.drawPolygon(QPolygonF(
            {at + QPointF(0, -d), at + QPointF(d, 0), at + QPointF(0, d), at + QPointF(-d, 0)}));
        return;
    }
    // The apex lies 5.4 above the point and the base 4.32 below it (4.5 * 1.2, then * 0.8), so the
    // point stays inside the triangle, a little below the middle of its height.
    case MarkShape::Triangle: {
        const qreal d = r * 1.2;
        painter.drawPolygon(
            QPolygonF({at + QPointF(0, -d), at + QPointF(d, d * 0.8), at + QPointF(-d, d * 0.8)}));
        return;
    }
    case MarkShape::Cross:
        painter.drawLine(square.topLeft(), square.bottomRight());
        painter.drawLine(square.bottomLeft(), square.topRight());
        return;
    }
}

void DrawThresholdLine(QPainter &painter, const QPointF &from, qreal length, const QColor &color)
{
    painter.setPen(QPen(color, 1.5, Qt::DashLine));
    painter.drawLine(from, from + QPointF(length, 0));
}
