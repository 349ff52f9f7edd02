#pragma once

#include <functional>

class QWidget;

// Calls `then` from the event loop once `window` (a top-level widget being shown) has drawn
// its first frame, for what the window can do without on the screen's first look at it.
// Nothing is called when the window goes first.
void AfterFirstFrame(QWidget *window, std::function<void()> then);
