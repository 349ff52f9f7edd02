// The main window on its screen: whatever the screen's size and scale, nothing of it is cut
// off, and what must give way does so in a fixed order.

#include "app/mainwindow/Unit1.h"

#include "info/ScreenFit.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

void TForm1::FitIntoScreen()
{
    QSize least = ContentScroll->widget()->minimumSizeHint();
    const auto lackingFor = [this](const QSize &scrollAreaSize) {
        ContentScroll->setMinimumSize(scrollAreaSize);
        layout()->activate();
        return (minimumSizeHint() - RoomOnScreen(this)).expandedTo(QSize(0, 0));
    };
    // The log has given up its room already. On too low a screen (1366 × 768 at 200 %) the
    // run display's controls come closer together, and only those: the settings and bands
    // keep their height, the room the report window has over this window where the screen
    // has no other. What is still lacking, the controls make up by scrolling, up and down
    // first, with room kept for that scroll bar.
    QSize lacking = lackingFor(least);
    if (lacking.height() > 0) {
        TightenLayouts(Panel3);
        least = ContentScroll->widget()->minimumSizeHint();
        lacking = lackingFor(least);
    }
    if (lacking.height() > 0) {
        least.rwidth() += ContentScroll->verticalScrollBar()->sizeHint().width();
        lacking = lackingFor(least);
    }
    if (lacking.width() > 0 || lacking.height() > 0)
        lackingFor((least - lacking).expandedTo(QSize(0, 0)));
    ::FitIntoScreen(this);
}
