// The anchor bench_firstwindow measures the program against: a bare Qt main window with a
// menu and a text field, which reports its first frame the way the program does.

#include "util/FirstFrame.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

namespace {

class BareApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::Expose)
            return QApplication::notify(receiver, event);
        const QPointer<QObject> window(receiver);
        const bool handled = QApplication::notify(receiver, event);
        if (window)
            NoteFirstFrame(window, event);
        return handled;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    BareApplication app(argc, argv);
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.setCentralWidget(new QLineEdit(&window));
    window.show();
    return QApplication::exec();
}
