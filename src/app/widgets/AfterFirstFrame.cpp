#include "app/widgets/AfterFirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class FirstFrameWatch : public QObject
{
public:
    FirstFrameWatch(QWidget *window, std::function<void()> then)
        : QObject(window), m_window(window), m_then(std::move(then))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A widget window draws while it handles its expose, so what is queued now comes
        // after the frame.
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, m_window, [then = std::move(m_then)] { then(); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window; // the parent: this goes with it
    std::function<void()> m_then;
};

} // namespace

void AfterFirstFrame(QWidget *window, std::function<void()> then)
{
    window->winId(); // its window handle, to watch
    window->windowHandle()->installEventFilter(new FirstFrameWatch(window, std::move(then)));
}
