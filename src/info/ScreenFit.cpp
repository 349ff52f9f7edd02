#include "info/ScreenFit.h"

#include <QGridLayout>
#include <QLayout>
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

enum class Side
{
    Right,
    Below,
    Left,
    Above
};

// The part of `available` on `side` of `blocker`; empty where there is none.
QRect RoomOn(Side side, const QRect &available, const QRect &blocker)
{
    QRect room = available;
    switch (side) {
    case Side::Right:
        room.setLeft(blocker.right() + 1);
        break;
    case Side::Below:
        room.setTop(blocker.bottom() + 1);
        break;
    case Side::Left:
        room.setRight(blocker.left() - 1);
        break;
    case Side::Above:
        room.setBottom(blocker.top() - 1);
        break;
    }
    return room.isValid() ? room.intersected(available) : QRect();
}

// A window as near as it can be to `blocker` in `room`, lined up with `owner`'s top or
// left edge.
QRect PlaceIn(const QRect &room, Side side, const QRect &owner, const QSize &wanted,
              const QSize &least)
{
    const QSize size = wanted.boundedTo(room.size()).expandedTo(least);
    QRect placed(QPoint(0, 0), size);
    const auto within = [](int at, int low, int high) { return std::max(low, std::min(at, high)); };
    const int x = within(owner.left(), room.left(), room.right() - size.width() + 1);
    const int y = within(owner.top(), room.top(), room.bottom() - size.height() + 1);
    switch (side) {
    case Side::Right:
        placed.moveTopLeft({room.left(), y});
        break;
    case Side::Below:
        placed.moveTopLeft({x, room.top()});
        break;
    case Side::Left:
        placed.moveTopLeft({room.right() - size.width() + 1, y});
        break;
    case Side::Above:
        placed.moveTopLeft({x, room.bottom() - size.height() + 1});
        break;
    }
    return placed;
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

void TightenLayouts(QWidget *area, int gap)
{
    // The area's own layout is among its children, and so is every layout nested in it.
    const QList<QLayout *> layouts = area->findChildren<QLayout *>();
    for (QLayout *layout : layouts) {
        const QMargins m = layout->contentsMargins();
        layout->setContentsMargins(std::min(m.left(), gap), std::min(m.top(), gap),
                                   std::min(m.right(), gap), std::min(m.bottom(), gap));
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            grid->setHorizontalSpacing(std::min(grid->horizontalSpacing(), gap));
            grid->setVerticalSpacing(std::min(grid->verticalSpacing(), gap));
        } else {
            layout->setSpacing(std::min(layout->spacing(), gap));
        }
    }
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

QRect PlaceBeside(const QRect &available, const QRect &owner, const QRect &keepClear,
                  const QSize &wanted, const QSize &least)
{
    const Side sides[] = {Side::Right, Side::Below, Side::Left, Side::Above};
    QRect most;
    Side mostSide = Side::Right;
    for (const QRect &blocker : {owner, keepClear}) {
        for (const Side side : sides) {
            const QRect room = RoomOn(side, available, blocker);
            if (room.width() >= least.width() && room.height() >= least.height())
                return PlaceIn(room, side, owner, wanted, least);
            if (qint64(room.width()) * room.height() > qint64(most.width()) * most.height()) {
                most = room;
                mostSide = side;
            }
        }
    }
    // Too little room anywhere: on the screen at least, over as little as it can be.
    QRect placed = PlaceIn(most.isEmpty() ? available : most, mostSide, owner, wanted, least);
    placed.moveLeft(std::max(available.left(),
                             std::min(placed.left(), available.right() - placed.width() + 1)));
    placed.moveTop(std::max(available.top(),
                            std::min(placed.top(), available.bottom() - placed.height() + 1)));
    return placed;
}

void MoveBeside(QWidget *window, const QWidget *owner, const QRect &keepClear)
{
    const QScreen *screen = owner->screen();
    if (!screen)
        return;
    const QMargins frame = window->windowHandle() ? FrameOf(window) : FrameOf(owner);
    const auto place = [&] {
        return PlaceBeside(
            screen->availableGeometry(), owner->frameGeometry(), keepClear,
            window->size().grownBy(frame),
            window->minimumSizeHint().expandedTo(window->minimumSize()).grownBy(frame));
    };
    QRect outer = place();
    // Nowhere clear of `keepClear` for the window at its least (the owner fills a small
    // screen): its controls close up, which may let it fit in what room there is.
    if (outer.intersects(keepClear) && window->layout()) {
        TightenLayouts(window);
        window->layout()->activate();
        outer = place();
    }
    window->setGeometry(outer.marginsRemoved(frame));
}

void ScreenFittedDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitIntoScreen(this);
}
