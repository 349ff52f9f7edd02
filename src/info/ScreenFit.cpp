#include "info/ScreenFit.h"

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
    // Worked out on the client area, whose place is known before the window is first
    // shown (that of its frame is not yet).
    const QMargins frame = FrameOf(window);
    const QRect available = screen->availableGeometry();
    QRect client = window->geometry();
    client.setSize(client.size()
                       .boundedTo(available.size().shrunkBy(frame))
                       .expandedTo(window->minimumSize()));
    const QRect outer = client.marginsAdded(frame);
    const int dx =
        std::max(available.left() - outer.left(), std::min(0, available.right() - outer.right()));
    const int dy =
        std::max(available.top() - outer.top(), std::min(0, available.bottom() - outer.bottom()));
    client.translate(dx, dy);
    if (client != window->geometry())
        window->setGeometry(client);
}

void CentreOnScreen(QWidget *window)
{
    window->winId();
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QMargins frame = FrameOf(window);
    QRect outer = QRect(QPoint(), window->size()).marginsAdded(frame);
    outer.moveCenter(screen->availableGeometry().center());
    window->setGeometry(outer.marginsRemoved(frame));
}

void ScreenFittedDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitIntoScreen(this);
}
