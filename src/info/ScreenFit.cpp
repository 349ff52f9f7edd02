#include "info/ScreenFit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

QMargins FrameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

class FitOnShow : public QObject
{
public:
    explicit FitOnShow(QWidget *window) : QObject(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            FitIntoScreen(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

QSize RoomOnScreen(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size().shrunkBy(FrameOf(window));
}

void FitIntoScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QSize size = window->size().boundedTo(RoomOnScreen(window)).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);

    // A top-level window's position is that of its frame.
    const QRect available = screen->availableGeometry();
    const QSize outer = size.grownBy(FrameOf(window));
    const int x = std::max(available.left(),
                           std::min(window->x(), available.right() + 1 - outer.width()));
    const int y = std::max(available.top(),
                           std::min(window->y(), available.bottom() + 1 - outer.height()));
    if (x != window->x() || y != window->y())
        window->move(x, y);
}

void KeepWithinScreen(QWidget *window)
{
    window->installEventFilter(new FitOnShow(window));
}
