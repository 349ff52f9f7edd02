#pragma once

#include "training/LogColor.h"

#include <QColor>

class QPalette;

// The colour `tone` is drawn in on `background`; `text` is the theme's own text colour
// for that background (descriptions follow it).
QColor LogTextColor(LogColor tone, const QColor &background, const QColor &text);

// The shades of the progress display on a panel of `palette`: the track, its fill, and
// the percentage drawn over both.
struct ProgressColors
{
    QColor track;
    QColor border;
    QColor fill;
    QColor label;
};
ProgressColors ProgressColorsFor(const QPalette &palette);
