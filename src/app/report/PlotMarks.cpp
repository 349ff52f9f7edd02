#include "app/report/PlotMarks.h"

#include <QPainter>
#include <QPolygonF>

void DrawMark(QPainter &painter, StopResult result, const QPointF &at, const QColor &color)
{
    const qreal r = kMarkRadius;
    const QRectF square(at.x() - r, at.y() - r, 2 * r, 2 * r);
    // Outlines two pixels wide, so a hollow mark still shows its colour however its edges
    // are smoothed.
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    switch (result) {
    case StopResult::Matched:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(at, r, r);
        return;
    case StopResult::HighSwr:
        painter.setBrush(color);
        painter.drawRect(square);
        return;
    case StopResult::NoReading:
        painter.drawRect(square);
        return;
    case StopResult::Skipped: {
        // A little larger than the square: a diamond of the same width looks smaller.
        const qreal d = r * 1.3;
        painter.drawPolygon(QPolygonF(
            {at + QPointF(0, -d), at + QPointF(d, 0), at + QPointF(0, d), at + QPointF(-d, 0)}));
        return;
    }
    case StopResult::NotReached:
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
