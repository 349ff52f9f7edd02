#pragma once

#include <QDialog>
#include <QSize>

// Windows that open within the available area of their screen (the desktop's panels left
// out), whatever the screen's size and scale: a window is made no larger than that area,
// less the frame the window system draws around it, and moved inside it.

// Margins and spacing, in pixels, of controls brought closer together (TightenLayouts).
constexpr int kTightGap = 3;

// The room a top-level window has on its screen, frame excluded.
QSize RoomOnScreen(const QWidget *window);

// Shrinks `window` to RoomOnScreen where it is larger (no further than its minimum size)
// and moves it, frame included, inside the available area.
void FitIntoScreen(QWidget *window);

// Brings the controls in `area` closer together: every layout in it gets margins and spacing
// of at most `gap` pixels. For a screen too low for them at the style's spacing.
void TightenLayouts(QWidget *area, int gap = kTightGap);

// Centres `window`, frame included, on the available area of its screen. Before the window
// is first shown the frame is known on Windows (from when the native window exists, which
// this makes sure of) but not on X11, where the client area is centred.
void CentreOnScreen(QWidget *window);

// Where a window `wanted` in size (`least` at the smallest), frame included, goes within
// `available` so that it covers no part of `owner` (a window, frame included): the first
// side of it with room, right, below, left, above. Where no side has room, it goes beside
// `keepClear` (the part of the owner that must stay in view) the same way, over the rest of
// the owner; failing that, on the side with the most room. It keeps its size where there is
// room for it, and is made smaller (to `least` at most) where not.
QRect PlaceBeside(const QRect &available, const QRect &owner, const QRect &keepClear,
                  const QSize &wanted, const QSize &least);

// Moves and sizes the top-level `window` by PlaceBeside, on the screen of `owner`;
// `keepClear` in global coordinates. Where it would cover `keepClear` even at its least, its
// layouts are tightened (TightenLayouts) and it is placed again. Before the window is first
// shown its frame is taken to be as wide as the owner's.
void MoveBeside(QWidget *window, const QWidget *owner, const QRect &keepClear);

// A dialog that does FitIntoScreen each time it is shown, after it has placed itself
// (centred on its parent) and before it appears.
class ScreenFittedDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent *event) override;
};
