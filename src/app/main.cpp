#include "app/Unit1.h"
#include "app/UnixSignals.h"
#include "info/About.h"
#include "info/AppVersion.h"
#include "info/Help.h"
#include "info/ReleaseNotes.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // Answered before any window system is touched, so it works on a console too.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", qUtf8Printable(VersionLine()));
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(FileVersion());
    // The desktop finds our launcher entry (and shows taskbar progress on it) by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmere"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));

    TForm1 form;
    Form1 = &form;
    TAboutForm about(&form);
    AboutForm = &about;
    THelpForm help(&form);
    HelpForm = &help;
    TReleaseNotesForm releaseNotes(&form);
    ReleaseNotesForm = &releaseNotes;

    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &form, &QWidget::close);

    form.show();
    // The operator declined the disclaimer while the window was being shown.
    if (form.Terminated)
        return 0;
    const int result = QApplication::exec();
    AboutForm = nullptr;
    HelpForm = nullptr;
    ReleaseNotesForm = nullptr;
    Form1 = nullptr;
    return result;
}
