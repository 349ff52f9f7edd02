#pragma once

#include "info/ScreenFit.h"

#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QUrl;

// The About window: logo, program name, version, copyright and the makers' web address.
// Create it once with the main window as parent; it centres itself on that window.
class TAboutForm : public ScreenFittedDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *parent = nullptr);

    // Fills VersionText and CopyrightText from the embedded version block.
    void SetVersionTexts();

    QPushButton *Button1;
    QFrame *Panel1;
    QLabel *Image1;
    QLabel *Title;
    QLabel *VersionText;
    QLabel *CopyrightText;
    QLabel *Label1;

public slots:
    // Opens the makers' web address in the desktop's browser.
    void Label1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TAboutForm *AboutForm;

// The main window's fixed title, ending in ", Version " and the file version.
QString MainWindowCaption();

// The makers' web address shown in the About window.
QString MakerWebAddress();

// Test seam: every URL the info windows open goes through this hook (the default hands it to
// QDesktopServices::openUrl). Returns the previous hook; an empty hook restores the default.
using UrlOpener = std::function<bool(const QUrl &)>;
UrlOpener SetUrlOpener(UrlOpener opener);
