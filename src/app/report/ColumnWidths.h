#pragma once

#include <QList>

// The widths of a table's columns across `width`: each at least as wide as its content
// (`content`), and the room to spare shared out, more of it to the `wide` columns, which
// are made the widest first. Too narrow a width leaves every column at its content's
// width (the table then scrolls).
QList<int> SharedColumnWidths(const QList<int> &content, int width, const QList<int> &wide);
