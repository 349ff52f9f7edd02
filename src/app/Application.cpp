#include "app/Application.h"

#include "app/TerminationRequests.h"
#include "app/Unit1.h"
#include "info/About.h"
#include "info/AppVersion.h"
#include "info/Help.h"
#include "info/ReleaseNotes.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>

namespace {

QSettings placementSettings()
{
    return {QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quillmere"),
            QStringLiteral("Quillmere")};
}

const char kGeometryKey[] = "MainWindow/geometry";

} // namespace

void SetApplicationIdentity()
{
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationVersion(FileVersion());
    // The desktop finds our launcher entry (and shows taskbar progress on it) by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLMERE_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));
}

void RestoreWindowPlacement(QWidget &window)
{
    const QByteArray geometry =
        placementSettings().value(QLatin1String(kGeometryKey)).toByteArray();
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
}

void SaveWindowPlacement(const QWidget &window)
{
    placementSettings().setValue(QLatin1String(kGeometryKey), window.saveGeometry());
}

int RunQuillmere(const std::function<void(TForm1 &)> &beforeShow)
{
    SetApplicationIdentity();

    TForm1 form;
    Form1 = &form;
    TAboutForm about(&form);
    AboutForm = &about;
    THelpForm help(&form);
    HelpForm = &help;
    TReleaseNotesForm releaseNotes(&form);
    ReleaseNotesForm = &releaseNotes;

    // Installed before the window is shown: a signal during the disclaimer must end the
    // program too.
    TerminationRequests termination;
    QObject::connect(&termination, &TerminationRequests::terminationRequested, &form,
                     &TForm1::TerminationRequested);

    if (beforeShow)
        beforeShow(form);

    RestoreWindowPlacement(form);
    // Kept when the window closes the normal way (not when the disclaimer is declined).
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &form,
                     [&form] { SaveWindowPlacement(form); });

    int result = 0;
    form.show();
    // Unless the disclaimer was declined (or cancelled by a signal) while the window was
    // being shown.
    if (!form.Terminated)
        result = QApplication::exec();
    AboutForm = nullptr;
    HelpForm = nullptr;
    ReleaseNotesForm = nullptr;
    Form1 = nullptr;
    return result;
}
