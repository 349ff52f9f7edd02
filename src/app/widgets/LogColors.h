#pragma once

#include <QColor>

class QPalette;

// What a piece of the log is. Each keeps its colour's meaning (black descriptions, grey
// commands, green replies, blue hints, red notices) in a shade that reads on the log's
// actual background, light or dark.
enum class LogColor
{
    Description,
    Command,
    Reply,
    Hint,
    Notice
};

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
