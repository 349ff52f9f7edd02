// The window's icons, from the desktop's theme: looking one up reads the disk, folder by
// folder of the theme, so none of them holds up the window's first frame.

#include "app/mainwindow/Unit1.h"
#include "app/widgets/ThemeIcon.h"

#include <QAction>
#include <QPushButton>

void TForm1::SetButtonIcons()
{
    TuneBtn->setIcon(
        ThemeIcon(QStringLiteral("media-playback-start"), QStyle::SP_MediaPlay, style()));
    ManualTuneBtn->setIcon(
        ThemeIcon(QStringLiteral("media-skip-forward"), QStyle::SP_MediaSkipForward, style()));
    StopBtn->setIcon(ThemeIcon(QStringLiteral("process-stop"), QStyle::SP_BrowserStop, style()));
}

void TForm1::SetMenuIcons()
{
    if (std::exchange(m_menuIconsSet, true))
        return;
    SaveLog1->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    Exit1->setIcon(QIcon::fromTheme(QStringLiteral("application-exit")));
    Help1->setIcon(QIcon::fromTheme(QStringLiteral("help-contents")));
    About1->setIcon(QIcon::fromTheme(QStringLiteral("help-about")));
}
