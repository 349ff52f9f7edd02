#include "info/About.h"

#include "info/AppVersion.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TAboutForm *AboutForm = nullptr;

namespace {

const char *const kMakerWebAddress = "https://quillmere.example.org";
const char *const kSignOff = "73 de the Quillmere developers";
const char *const kLicence =
    "Free software under the GNU General Public License, version 3 or later";

UrlOpener &CurrentOpener()
{
    static UrlOpener opener;
    return opener;
}

bool OpenUrl(const QUrl &url)
{
    const UrlOpener &opener = CurrentOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

} // namespace

QString MakerWebAddress()
{
    return QString::fromLatin1(kMakerWebAddress);
}

QString MainWindowCaption()
{
    return QStringLiteral("Quillmere KAT500 Tuner Trainer by the Quillmere developers, Version ") +
           FileVersion();
}

UrlOpener SetUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(CurrentOpener());
    CurrentOpener() = std::move(opener);
    return previous;
}

TAboutForm::TAboutForm(QWidget *parent)
    // A close button in the title bar as every other window has, and no others: the window
    // has nothing to size or fold away.
    : ScreenFittedDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About Quillmere"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/icons/quillmere.png"))
                          .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1->setFixedSize(64, 64);

    Title = new QLabel(QStringLiteral("Quillmere"), Panel1);
    Title->setObjectName(QStringLiteral("Title"));
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSize(18);
    titleFont.setItalic(true);
    Title->setFont(titleFont);

    VersionText = new QLabel(Panel1);
    VersionText->setObjectName(QStringLiteral("VersionText"));
    CopyrightText = new QLabel(Panel1);
    CopyrightText->setObjectName(QStringLiteral("CopyrightText"));

    Label1 = new QLabel(MakerWebAddress(), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont linkFont = Label1->font();
    linkFont.setUnderline(true);
    Label1->setFont(linkFont);
    QPalette linkPalette = Label1->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(linkPalette);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setToolTip(MakerWebAddress());
    Label1->installEventFilter(this);

    auto *licence = new QLabel(QString::fromLatin1(kLicence), Panel1);
    licence->setObjectName(QStringLiteral("LicenceText"));

    auto *texts = new QVBoxLayout;
    texts->addWidget(Title);
    texts->addWidget(VersionText);
    texts->addWidget(CopyrightText);
    texts->addWidget(licence);
    texts->addWidget(Label1);
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->addWidget(Image1, 0, Qt::AlignTop);
    panelLayout->addSpacing(8);
    panelLayout->addLayout(texts);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    SetVersionTexts();
    Button1->setFocus();
}

void TAboutForm::SetVersionTexts()
{
    VersionText->setText(QStringLiteral("Version ") + FileVersion());
    CopyrightText->setText(QStringLiteral("Copyright ") + LegalCopyright() + QStringLiteral(", ") +
                           QString::fromLatin1(kSignOff));
}

void TAboutForm::Label1Click()
{
    OpenUrl(QUrl(MakerWebAddress()));
}

bool TAboutForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
