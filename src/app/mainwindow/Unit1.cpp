#include "app/mainwindow/Unit1.h"

#include "app/Application.h"
#include "app/widgets/Accessibility.h"
#include "app/widgets/AfterFirstFrame.h"
#include "app/widgets/Dialogs.h"
#include "app/widgets/Shape.h"
#include "app/widgets/SpinEdit.h"
#include "info/About.h"
#include "info/Help.h"
#include "info/ReleaseNotes.h"
#include "info/ScreenFit.h"
#include "training/ReportFile.h"
#include "util/Contrast.h"
#include "util/UserState.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>

const QColor TForm1::StatusRed(0xFF, 0x00, 0x00);
const QColor TForm1::StatusGreen(0x00, 0x80, 0x00);

namespace {

const QString defaultWatts = QStringLiteral("30");

const char kDisclaimer[] =
    "This software has been specifically designed for use with the Elecraft K4 Series "
    "Tranceiver and KAT500 Tuner. \r\n\nThe author has done his best to insure this software is "
    "free from errors, and it has been thouroughly tested on Elecraft equipment. The author, "
    "however, does not assume any responsibility, or risk, for use of this software. \r\n\nThis "
    "software assumes you have any connected radio amplifier OFF or in STANDBY.\r\n\nYou "
    "understand and agree that your use of this software is done at your own discretion and "
    "risk, and that you will be solely responsible for any, and all, damage to your computer, or "
    "any associated systems related to the use of this software.  You further agree to hold the "
    "author harmless in any and all legal matters arising from the use of this software.";

// Hidden labels keep their place, so the progress group does not jump when a run starts.
void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// Under an application object other than the program's own (a test's), Escape reaches the
// run through an application event filter; one installed later (a drag's) sees it first.
class EscapeFilter : public QObject
{
public:
    explicit EscapeFilter(TForm1 *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::KeyPress && watched->isWidgetType() &&
               m_form->EscapeAbortsRun(static_cast<QKeyEvent *>(event));
    }

private:
    TForm1 *m_form;
};

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent), WinTaskbar1(CreateTaskbarProgress(this)), m_run(Client1, *this)
{
    InstallAccessibleInterfaces();
    setupUi(this);
    setUpWindow();

    Loading.setInterval(1500);
    connect(&Loading, &QTimer::timeout, this, &TForm1::LoadingTimer);
    CountDown.setInterval(250);
    connect(&CountDown, &QTimer::timeout, this, &TForm1::CountDownTimer);
    m_run.ReportPath = SwrReportPath(ProgramStateLocation().folder);

    connect(&Client1, &TcpClient::connected, this, &TForm1::Client1Connected);
    connect(&Client1, &TcpClient::connectFailed, this, &TForm1::Client1ConnectFailed);
    connect(&Client1, &TcpClient::disconnected, this, &TForm1::Client1Disconnected);
    connect(&Client1, &TcpClient::lost, this, &TForm1::LinkLost);
    connect(&Client1, &TcpClient::inputDropped, this, &TForm1::Client1InputDropped);

    connect(&Client1, &TcpClient::transmitCut, &m_run, &TrainingSession::TransmitTimedOut);

    if (auto *app = qobject_cast<QuillmereApplication *>(qApp))
        app->SetFirstLookAtKeys([this](QKeyEvent *event) { return EscapeAbortsRun(event); });
    else
        qApp->installEventFilter(new EscapeFilter(this));
}

TForm1::~TForm1()
{
    if (auto *app = qobject_cast<QuillmereApplication *>(qApp))
        app->SetFirstLookAtKeys({});
}

// What the form file cannot say: the buttons' room for their icons, the parts of the progress
// track, the log's first line and tab stop, and the handlers.
void TForm1::setUpWindow()
{
    // The buttons' icons come once the window is on the screen (SetButtonIcons): their
    // place is kept meanwhile, so nothing moves when they arrive.
    QPixmap blank(1, 1);
    blank.fill(Qt::transparent);
    for (QPushButton *button : {TuneBtn, ManualTuneBtn, StopBtn})
        button->setIcon(QIcon(blank));
    ProgressBar = ProgressBarBkg->Fill();
    ProgressBarLabel = ProgressBarBkg->Label();

    const int lightSide = StatusText->sizeHint().height();
    StatusLight->setFixedSize(lightSide, lightSide);
    ShowLinkState(false);

    // Hidden labels keep their place, so the progress group does not jump when a run starts.
    for (QLabel *label : {BandLabel, FreqLabel, TimeLeftLabel, ESClabel}) {
        keepPlaceWhenHidden(label);
        label->hide();
    }

    // A visible way to stop, for the mouse and the keyboard alike.
    connect(StopBtn, &QPushButton::clicked, this,
            [this] { TerminateProc(StopReason::StopButton); });
    keepPlaceWhenHidden(StopBtn);
    StopBtn->hide();
    StopBtn->setEnabled(false);

    // The descriptions were laid out for a tab stop of 158 points at 8 points text; the
    // stop grows with the desktop's font so commands stay in one column.
    const qreal fontScale =
        RichEdit1->font().pointSizeF() > 0 ? RichEdit1->font().pointSizeF() / 8.0 : 1.0;
    RichEdit1->setTabStopDistance(158.0 * fontScale * RichEdit1->logicalDpiX() / 72.0);
    LogAppendLine(QStringLiteral("  Waiting to connect..."), LogColor::Description);
    RecolourForTheme();

    m_bandBoxes = {CheckBox1, CheckBox2, CheckBox3, CheckBox4,  CheckBox5, CheckBox6,
                   CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckBox11};
    for (QCheckBox *box : std::as_const(m_bandBoxes))
        connect(box, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    for (QPushButton *button : {TuneBtn, ManualTuneBtn})
        connect(button, &QPushButton::clicked, this, [this, button] { TuneBtnClick(button); });
    for (QWidget *field : {static_cast<QWidget *>(CallSign), static_cast<QWidget *>(SerialNumber),
                           static_cast<QWidget *>(Watts), static_cast<QWidget *>(Seconds),
                           static_cast<QWidget *>(CWspeed), static_cast<QWidget *>(RichEdit1)})
        field->installEventFilter(this);
    connect(SerialNumber, &QLineEdit::textChanged, this, &TForm1::SerialNumberChange);
    connect(ConnectBtn, &QPushButton::clicked, this, &TForm1::ConnectBtnClick);

    // A focused button takes Enter (Space already works), as buttons do in dialogs.
    for (QPushButton *button : {ConnectBtn, TuneBtn, ManualTuneBtn, StopBtn})
        button->setAutoDefault(true);

    // The menus' icons are looked up in the desktop's theme, file by file, only when a menu
    // first opens: the window does not wait for them.
    for (QMenu *menu : {File1, Help2})
        connect(menu, &QMenu::aboutToShow, this, &TForm1::SetMenuIcons);
    connect(SaveLog1, &QAction::triggered, this, &TForm1::SaveLog1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(Help1, &QAction::triggered, this, &TForm1::Help1Click);
    connect(ReleaseNotes, &QAction::triggered, this, &TForm1::ReleaseNotesClick);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(SwrReport1, &QAction::triggered, this, &TForm1::SwrReport1Click);
    // The window lets itself be made small; the log gets what is left over.
    const QSize initial =
        sizeHint().expandedTo(QSize(RichEdit1->fontMetrics().averageCharWidth() * 100, 0));
    // On a screen with less room than the least size of the controls, they scroll rather
    // than end up off-screen (FitIntoScreen). Elsewhere the scroll area is never smaller
    // than its content, and nothing scrolls.
    ContentScroll = new QScrollArea(this);
    ContentScroll->setObjectName(QStringLiteral("ContentScroll"));
    ContentScroll->setFrameShape(QFrame::NoFrame);
    ContentScroll->setWidgetResizable(true);
    ContentScroll->setWidget(takeCentralWidget());
    ContentScroll->setMinimumSize(ContentScroll->widget()->minimumSizeHint());
    setCentralWidget(ContentScroll);
    resize(initial);
}

QColor TForm1::StatusColor(bool connected) const
{
    // Against the panel it sits on, by the contrast non-text marks need.
    const QWidget *panel = StatusLight->parentWidget();
    return ReadableOn(connected ? StatusGreen : StatusRed,
                      panel->palette().color(panel->backgroundRole()), kNonTextContrast);
}

void TForm1::ShowLinkState(bool connected)
{
    StatusLight->SetBrushColor(StatusColor(connected));
    StatusText->setText(connected ? QStringLiteral("Connected") : QStringLiteral("Not connected"));
    StatusLight->setAccessibleName(Label2->text() + QLatin1Char(' ') + StatusText->text());
    ShowRetrainAllowed();
    // A link lost while idle takes the bands with it, as at start-up (a dry run needs none).
    if (!connected && !Running() && !m_run.st.TestMode)
        EnableCheckBoxes(false);
}

QCheckBox *TForm1::CheckBox(int n) const
{
    return m_bandBoxes.at(n - 1);
}

void TForm1::EnableCheckBoxes(bool state)
{
    // The bands follow the link: without one (and outside a dry run, which needs none) a
    // band checked would only lead to "Unable to connect", whoever asks for them.
    const bool enabled = state && (m_run.st.TestMode || m_run.LinkUp());
    for (QCheckBox *box : std::as_const(m_bandBoxes))
        box->setEnabled(enabled);
}

bool TForm1::DryRunRequested(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("test");
}

bool TForm1::AskDisclaimer()
{
    return MessageDlgOwnWindow(QString::fromLatin1(kDisclaimer), DlgType::Warning, mbYes | mbNo) ==
           ModalResult::Yes;
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        RecolourForTheme();
}

void TForm1::showEvent(QShowEvent *event)
{
    // Nothing placed it (no placement kept from an earlier start): left alone, Qt would put
    // it at the top left of the screen.
    const bool placed = testAttribute(Qt::WA_Moved);
    FitIntoScreen();
    if (!placed)
        CentreOnScreen(this);
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        AfterFirstFrame(this, [this] { SetButtonIcons(); });
        FormShow();
    }
}

void TForm1::FormShow()
{
    if (DryRunRequested(QCoreApplication::arguments()))
        m_run.st.TestMode = true;

    if (AboutForm)
        AboutForm->SetVersionTexts();
    setWindowTitle(MainWindowCaption());

    if (HelpForm)
        HelpForm->LoadHelpDocument();

    // Asked before this window is on the screen, unless the program's start asked it.
    if (!m_run.st.TestMode && !m_disclaimerAccepted && !AskDisclaimer()) {
        // Declined: end before anything else is touched, the settings file included.
        m_run.SetClosing();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }

    Watts->setText(defaultWatts);
    EnableCheckBoxes(false);
    m_warningsAccepted = 0;

    Loading.stop();

    m_settingsRead = true;
    const bool connectSoon = ReadSettings();
    LoadSwrFiles();
    if (connectSoon)
        Loading.start();
    FocusFirstEmptyField();
}

// During a run, Escape aborts it from every window of the program, whatever has the focus
// and whatever loop is turning (the Morse speed field stays editable, and the information
// windows open without blocking then). A message dialog keeps Escape for itself: it answers
// the dialog, and a cancelled step-by-step question aborts the run anyway.
bool TForm1::EscapeAbortsRun(QKeyEvent *event)
{
    // Once the run is stopping the key goes where it would go (a drag's loop, say); in the
    // log it changes nothing.
    if (event->key() != Qt::Key_Escape || m_run.Life() != RunLife::Running ||
        QApplication::activeModalWidget())
        return false;
    TerminateProc();
    return true;
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // The window's default and cancel buttons: Enter and Escape not taken by a field.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && TuneBtn->isEnabled() && !Running()) {
        TuneBtn->click();
        return;
    }
    if (event->key() == Qt::Key_Escape && ManualTuneBtn->isEnabled() && !Running()) {
        ManualTuneBtn->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Only the operator moving on counts as leaving a field: not a dialog popping up,
        // and not a run disabling the field under the cursor (which would run the field's
        // checks, and could even drop the link, in mid-run).
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool leftByOperator = reason != Qt::ActiveWindowFocusReason &&
                                    reason != Qt::PopupFocusReason &&
                                    reason != Qt::MenuBarFocusReason && !Running() &&
                                    static_cast<QWidget *>(watched)->isEnabled();
        if (leftByOperator) {
            if (watched == CallSign)
                CallSignExit();
            else if (watched == SerialNumber)
                SerialNumberExit();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // While the training buttons are enabled, Enter and Escape belong to them.
    if (enter && TuneBtn->isEnabled() && !Running())
        return false;
    if (key->key() == Qt::Key_Escape && ManualTuneBtn->isEnabled() && !Running())
        return false;

    if (watched == RichEdit1) {
        if (!m_logKeysAttached)
            return false;
        QChar typed = key->key() == Qt::Key_Escape ? QChar(27)
                      : key->text().isEmpty()      ? QChar()
                                                   : key->text().at(0);
        if (!typed.isNull())
            RichEdit1KeyPress(typed);
        // The log takes no typing while its handler is attached; navigation keys still
        // scroll it.
        return !typed.isNull();
    }
    if (!enter) {
        return false;
    }
    QChar typed(13);
    if (watched == CallSign) {
        CallSignKeyPress(typed);
        return true;
    }
    if (watched == SerialNumber) {
        SerialNumberKeyPress(typed);
        return true;
    }
    if (watched == Watts)
        WattsKeyDown(Qt::Key_Return);
    else if (watched == Seconds || watched == CWspeed)
        SecondsKeyDown(Qt::Key_Return);
    return false;
}
