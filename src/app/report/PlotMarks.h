#pragma once

#include "training/SwrReport.h"

#include <QColor>
#include <QPointF>

class QPainter;

// Every result of a stop in a shape of its own, so the plot tells them apart without its
// colours: a filled circle for a match, a filled square for a high SWR, a hollow square for
// no reading, a hollow diamond for a skipped carrier and a cross for a stop the run never
// reached.

// Half the width of a mark.
constexpr qreal kMarkRadius = 4.5;

void DrawMark(QPainter &painter, StopResult result, const QPointF &at, const QColor &color);

// The threshold's dashed line, and its sample in the legend.
void DrawThresholdLine(QPainter &painter, const QPointF &from, qreal length, const QColor &color);
