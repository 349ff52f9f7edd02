#include "support/LayoutFaults.h"

#include <QAbstractScrollArea>
#include <QLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace {

QString NameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QString Describe(const QRect &r)
{
    return QStringLiteral("%1 × %2 at (%3, %4)")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y());
}

bool InLayout(const QLayout *layout, const QWidget *widget)
{
    if (!layout)
        return false;
    for (int k = 0; k < layout->count(); ++k) {
        QLayoutItem *item = layout->itemAt(k);
        if (item->widget() == widget || InLayout(item->layout(), widget))
            return true;
    }
    return false;
}

void Walk(const QWidget *parent, const QWidget *top, QStringList &faults)
{
    QList<const QWidget *> laidOut;
    for (const QObject *object : parent->children()) {
        const auto *child = qobject_cast<const QWidget *>(object);
        if (!child || child->isWindow() || !child->isVisibleTo(top))
            continue;
        if (!QRect(QPoint(0, 0), parent->size()).contains(child->geometry()))
            faults << QStringLiteral("%1 (%2) outside %3 (%4 × %5)")
                          .arg(NameOf(child), Describe(child->geometry()), NameOf(parent))
                          .arg(parent->width())
                          .arg(parent->height());
        const QSize least = child->minimumSizeHint();
        if (least.isValid() && (child->width() < least.width() || child->height() < least.height()))
            faults << QStringLiteral("%1 squeezed to %2 × %3, below its %4 × %5")
                          .arg(NameOf(child))
                          .arg(child->width())
                          .arg(child->height())
                          .arg(least.width())
                          .arg(least.height());
        if (InLayout(parent->layout(), child)) {
            for (const QWidget *other : std::as_const(laidOut)) {
                if (other->geometry().intersects(child->geometry()))
                    faults << QStringLiteral("%1 over %2").arg(NameOf(child), NameOf(other));
            }
            laidOut.append(child);
        }
        // A scroll area of controls (its content has a layout); a picture may scroll.
        if (const auto *scroll = qobject_cast<const QScrollArea *>(child);
            scroll && scroll->widget() && scroll->widget()->layout()) {
            if (scroll->horizontalScrollBar()->isVisibleTo(top))
                faults << QStringLiteral("%1 shows a horizontal scroll bar").arg(NameOf(child));
            if (scroll->verticalScrollBar()->isVisibleTo(top))
                faults << QStringLiteral("%1 shows a vertical scroll bar").arg(NameOf(child));
            Walk(scroll->widget(), top, faults);
            continue;
        }
        // Their insides are their own: a text's or a table's scrolling, the menus.
        if (qobject_cast<const QAbstractScrollArea *>(child) ||
            qobject_cast<const QMenuBar *>(child))
            continue;
        Walk(child, top, faults);
    }
}

} // namespace

QStringList LayoutFaults(const QWidget *top)
{
    QStringList faults;
    Walk(top, top, faults);
    return faults;
}
