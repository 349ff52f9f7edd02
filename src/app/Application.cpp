#include "app/Application.h"

#include "app/mainwindow/Unit1.h"
#include "app/platform/TerminationRequests.h"
#include "app/report/ReportWindow.h"
#include "app/widgets/Dialogs.h"
#include "info/About.h"
#include "info/AppVersion.h"
#include "info/Help.h"
#include "info/ReleaseNotes.h"
#include "util/FirstFrame.h"
#include "util/UserState.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

const char kGeometryKey[] = "MainWindow/geometry";

} // namespace

QuillmereApplication::QuillmereApplication(int &argc, char **argv) : QApplication(argc, argv) {}

void QuillmereApplication::SetFirstLookAtKeys(KeyLook look)
{
    m_keyLook = std::move(look);
}

void QuillmereApplication::AfterFirstFrame(std::function<void()> then)
{
    m_afterFirstFrame = std::move(then);
}

bool QuillmereApplication::notify(QObject *receiver, QEvent *event)
{
    // Every thread's events pass here; keys only ever reach the window's thread.
    if (event->type() == QEvent::KeyPress && QThread::currentThread() == thread() && m_keyLook &&
        m_keyLook(static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::Expose) {
        const QPointer<QObject> window(receiver);
        const bool handled = QApplication::notify(receiver, event);
        if (window) {
            NoteFirstFrame(window, event);
            // A widget window draws while it handles its expose: what is queued now comes
            // after the frame.
            if (m_afterFirstFrame && window->isWindowType() &&
                static_cast<QWindow *>(window.data())->isExposed())
                QTimer::singleShot(0, this, std::exchange(m_afterFirstFrame, {}));
        }
        return handled;
    }
    return QApplication::notify(receiver, event);
}

void SetApplicationIdentity()
{
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationVersion(FileVersion());
    // The desktop finds our launcher entry (and shows taskbar progress on it) by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLMERE_APP_ID));
    // Making the icon decodes its picture, and every window made then carries it to the
    // window system: a few milliseconds the first window need not wait for. It comes right
    // after that window's first frame (at once under another application object, a test's).
    const auto setIcon = [] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));
    };
    if (auto *app = qobject_cast<QuillmereApplication *>(qApp))
        app->AfterFirstFrame(setIcon);
    else
        setIcon();
}

void RestoreWindowPlacement(QWidget &window, QSettings &settings)
{
    const QByteArray geometry = settings.value(QLatin1String(kGeometryKey)).toByteArray();
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
}

void SaveWindowPlacement(const QWidget &window, QSettings &settings)
{
    settings.setValue(QLatin1String(kGeometryKey), window.saveGeometry());
}

bool RestoreWindowPlacement(QWidget &window, QSettings &settings, const QString &name)
{
    const QByteArray geometry = settings.value(name + QStringLiteral("/geometry")).toByteArray();
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void SaveWindowPlacement(const QWidget &window, QSettings &settings, const QString &name)
{
    settings.setValue(name + QStringLiteral("/geometry"), window.saveGeometry());
}

int RunQuillmere(const StartHooks &hooks)
{
    SetApplicationIdentity();

    // Installed before the first window: a signal during the start-up warning ends the
    // program too.
    TerminationRequests termination;

    // The start-up warning comes before the main window is made, so it is on the screen as
    // soon as the program can show a window. Declined, or cancelled by a signal, the
    // program ends before anything else is touched, its settings file included.
    const bool askDisclaimer = !TForm1::DryRunRequested(QCoreApplication::arguments());
    if (askDisclaimer) {
        const QMetaObject::Connection cancel =
            QObject::connect(&termination, &TerminationRequests::terminationRequested, qApp,
                             [] { CloseDialogsAsCancelled(); });
        if (hooks.beforeDisclaimer)
            hooks.beforeDisclaimer();
        const bool accepted = TForm1::AskDisclaimer();
        QObject::disconnect(cancel);
        if (!accepted)
            return 0;
    }

    TForm1 form;
    if (askDisclaimer)
        form.DisclaimerAccepted();
    // The menu's information windows are made when one is first asked for: the first
    // window does not wait for them.
    std::unique_ptr<TAboutForm> about;
    std::unique_ptr<THelpForm> help;
    std::unique_ptr<TReleaseNotesForm> releaseNotes;
    form.MakeInfoWindows = [&] {
        about = std::make_unique<TAboutForm>(&form);
        AboutForm = about.get();
        about->SetVersionTexts();
        help = std::make_unique<THelpForm>(&form);
        HelpForm = help.get();
        help->LoadHelpDocument();
        releaseNotes = std::make_unique<TReleaseNotesForm>(&form);
        ReleaseNotesForm = releaseNotes.get();
    };

    QObject::connect(&termination, &TerminationRequests::terminationRequested, &form,
                     &TForm1::TerminationRequested);

    if (hooks.beforeShow)
        hooks.beforeShow(form);

    const std::unique_ptr<QSettings> windowState = WindowStateSettings(ProgramStateLocation());
    RestoreWindowPlacement(form, *windowState);
    // Kept when the window closes the normal way (not when the disclaimer is declined).
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &form,
                     [&form, &windowState] { SaveWindowPlacement(form, *windowState); });
    // The report window, made when first needed, keeps its own place, whenever it is closed
    // and when the program ends.
    form.ReportWindowMade = [&windowState](TReportForm &report) {
        if (RestoreWindowPlacement(report, *windowState, QStringLiteral("ReportWindow")))
            report.SetPlaced();
        const auto keepReportPlacement = [&report, &windowState] {
            SaveWindowPlacement(report, *windowState, QStringLiteral("ReportWindow"));
        };
        QObject::connect(&report, &QDialog::finished, &report, keepReportPlacement);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &report,
                         [&report, keepReportPlacement] {
                             if (report.isVisible())
                                 keepReportPlacement();
                         });
    };

    int result = 0;
    form.show();
    // Unless the window's show ended the program (the disclaimer declined when nothing
    // asked it before).
    if (!form.Terminated())
        result = QApplication::exec();
    form.ReportWindowMade = {};
    form.MakeInfoWindows = {};
    AboutForm = nullptr;
    HelpForm = nullptr;
    ReleaseNotesForm = nullptr;
    return result;
}
