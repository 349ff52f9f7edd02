// Windows only: built into the Windows program; on Linux, tst_windowstermination runs it
// over stand-ins for its two Win32 leaves.

#include "app/platform/WindowsTermination.h"

#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>

namespace {

bool MainWindowOpen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        return qobject_cast<const QMainWindow *>(window) && window->isVisible();
    });
}

} // namespace

WindowsTermination::WindowsTermination(QObject *parent)
    : QObject(parent), m_console([this] {
          // On the thread the system started for the console event: posting is all it may do.
          QMetaObject::invokeMethod(this, &WindowsTermination::terminationRequested,
                                    Qt::QueuedConnection);
      })
{
    // Removed again by the filter's own destructor.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool WindowsTermination::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Every top-level window gets the message; the first one runs the close sequence.
    if (m_sessionEnding || eventType != "windows_generic_MSG" || !IsSessionEndMessage(message))
        return false;
    m_sessionEnding = true;
    emit terminationRequested();

    // Windows may end the process as soon as this message has been answered, so the close
    // (carrier off, radio settings back, settings file written) runs before the answer.
    // It is done once the main window has gone, or once the program quits, which ends
    // every running event loop.
    QEventLoop closing;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &closing, [&closing] {
        if (!MainWindowOpen())
            closing.quit();
    });
    poll.start(20);
    closing.exec();
    // Left to Qt as well, which announces the end of the application.
    return false;
}
