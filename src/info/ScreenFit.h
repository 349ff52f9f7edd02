#pragma once

#include <QSize>

class QWidget;

// Windows that open within the available area of their screen (the desktop's panels left
// out), whatever the screen's size and scale: a window is made no larger than that area,
// less the frame the window system draws around it, and moved inside it.

// The room a top-level window has on its screen, frame excluded.
QSize RoomOnScreen(const QWidget *window);

// Shrinks `window` to RoomOnScreen where it is larger (no further than its minimum size)
// and moves it, frame included, inside the available area.
void FitIntoScreen(QWidget *window);

// Does FitIntoScreen each time `window` is shown, after the window has placed itself (a
// dialog centres itself on its parent) and before it appears.
void KeepWithinScreen(QWidget *window);
