#pragma once

#include "training/SwrReport.h"

#include <QColor>
#include <QList>
#include <QPointF>

class QPainter;

// Every result of a stop in a shape of its own, so the plot tells them apart without its
// colours.
enum class MarkShape
{
    Circle,
    Square,
    Diamond,
    Triangle,
    Cross
};

struct ResultMark
{
    StopResult result;
    MarkShape shape;
    bool filled;
};

// Each result's mark, in the legend's order. A result not listed draws no mark.
const QList<ResultMark> &ResultMarks();

// Half the width of a mark.
constexpr qreal kMarkRadius = 4.5;

void DrawMark(QPainter &painter, StopResult result, const QPointF &at, const QColor &color);

// The threshold's dashed line, and its sample in the legend.
void DrawThresholdLine(QPainter &painter, const QPointF &from, qreal length, const QColor &color);
