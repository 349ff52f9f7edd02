#include "app/Unit1.h"

#include "app/Dialogs.h"
#include "app/Shape.h"
#include "app/SpinEdit.h"
#include "info/About.h"
#include "info/Help.h"
#include "info/ReleaseNotes.h"
#include "training/BandPlan.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

TForm1 *Form1 = nullptr;

const QColor TForm1::clBlack(0x00, 0x00, 0x00);
const QColor TForm1::clGray(0x80, 0x80, 0x80);
const QColor TForm1::clGreen(0x00, 0x80, 0x00);
const QColor TForm1::clBlue(0x00, 0x00, 0xFF);
const QColor TForm1::clRed(0xFF, 0x00, 0x00);

namespace {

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

QFrame *makePanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    return panel;
}

QLabel *makeHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Hidden labels keep their place, so the progress group does not jump when a run starts.
void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// During a run, Escape aborts it from every window of the program, whatever has the focus
// (the Morse speed field stays editable, and the information windows open without blocking
// then). A message dialog keeps Escape for itself: it answers the dialog, and a cancelled
// step-by-step question aborts the run anyway.
class EscapeAbortsRun : public QObject
{
public:
    explicit EscapeAbortsRun(TForm1 *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        if (!m_form->Running || m_form->st.Quit || QApplication::activeModalWidget())
            return false;
        m_form->TerminateProc();
        return true;
    }

private:
    TForm1 *m_form;
};

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent), WinTaskbar1(CreateTaskbarProgress())
{
    setObjectName(QStringLiteral("Form1"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    buildWindow();
    buildMenu();

    Loading.setInterval(1500);
    Watching.setInterval(100);
    connect(&Loading, &QTimer::timeout, this, &TForm1::LoadingTimer);
    connect(&Watching, &QTimer::timeout, this, &TForm1::WatchingTimer);
    connect(&StopWatching, &QTimer::timeout, this, &TForm1::WatchingTimer);

    connect(&Client1, &TcpClient::connected, this, &TForm1::Client1Connected);
    connect(&Client1, &TcpClient::disconnected, this, &TForm1::Client1Disconnected);
    connect(&Client1, &TcpClient::lost, this, &TForm1::LinkLost);
    connect(&Client1, &TcpClient::inputDropped, this, &TForm1::Client1InputDropped);

    qApp->installEventFilter(new EscapeAbortsRun(this));
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::buildWindow()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *outer = new QVBoxLayout(central);

    // Settings group.
    Panel1 = makePanel(central);
    Panel1->setMinimumSize(393, 249);
    auto *settings = new QGridLayout(Panel1);
    Label8 = makeHeading(QStringLiteral("Settings"), Panel1);
    Label8->setAlignment(Qt::AlignCenter);
    settings->addWidget(Label8, 0, 0, 1, 3);

    Label4 = new QLabel(QStringLiteral("Call (to ID during trx):"), Panel1);
    CallSign = new QLineEdit(Panel1);
    CallSign->setObjectName(QStringLiteral("CallSign"));
    // The hint is kept for screen readers; the window does not show it as a tooltip.
    CallSign->setAccessibleDescription(
        QStringLiteral("Your call sign is needed to id when transmitting"));
    settings->addWidget(Label4, 1, 0);
    settings->addWidget(CallSign, 1, 1, 1, 2);

    Label5 = new QLabel(QStringLiteral("K4 Serial Number or IP:"), Panel1);
    SerialNumber = new QLineEdit(Panel1);
    SerialNumber->setObjectName(QStringLiteral("SerialNumber"));
    SerialNumber->setToolTip(QStringLiteral("Your Serial # can be found in your on-screen menu "
                                            "and finding \"Radio Serial Number.\""));
    settings->addWidget(Label5, 2, 0);
    settings->addWidget(SerialNumber, 2, 1, 1, 2);

    Label2 = new QLabel(QStringLiteral("Connection Status:"), Panel1);
    StatusLight = new Shape(Shape::RoundSquare, Panel1);
    StatusLight->setObjectName(QStringLiteral("StatusLight"));
    StatusLight->setFixedSize(20, 20);
    StatusLight->SetBrushColor(clRed);
    ConnectBtn = new QPushButton(QStringLiteral("Test Connection"), Panel1);
    ConnectBtn->setObjectName(QStringLiteral("ConnectBtn"));
    ConnectBtn->setEnabled(false);
    settings->addWidget(Label2, 3, 0);
    settings->addWidget(StatusLight, 3, 1, Qt::AlignLeft);
    settings->addWidget(ConnectBtn, 3, 2);

    Label14 = new QLabel(QStringLiteral("Watts needed to train:"), Panel1);
    Watts = new SpinEdit(7, 30, 30, Panel1);
    Watts->setObjectName(QStringLiteral("Watts"));
    Watts->setToolTip(QStringLiteral("Allows from 7 to 30 watts."));
    settings->addWidget(Label14, 4, 0);
    settings->addWidget(Watts, 4, 1);

    Label10 = new QLabel(QStringLiteral("Seconds needed to train:"), Panel1);
    Seconds = new SpinEdit(10, 24, 15, Panel1);
    Seconds->setObjectName(QStringLiteral("Seconds"));
    Seconds->setToolTip(QStringLiteral("Allows from 10 to 30 seconds"));
    settings->addWidget(Label10, 5, 0);
    settings->addWidget(Seconds, 5, 1);

    Label1 = new QLabel(QStringLiteral("CW Speed when IDing"), Panel1);
    CWspeed = new SpinEdit(10, 24, 24, Panel1);
    CWspeed->setObjectName(QStringLiteral("CWspeed"));
    CWspeed->setToolTip(QStringLiteral("Allows from 10 to 30 WPM"));
    settings->addWidget(Label1, 6, 0);
    settings->addWidget(CWspeed, 6, 1);
    settings->setRowStretch(7, 1);

    // Band group: three columns, top to bottom.
    Panel2 = makePanel(central);
    Panel2->setMinimumSize(194, 249);
    auto *bands = new QGridLayout(Panel2);
    Label9 = makeHeading(QStringLiteral("Bands"), Panel2);
    Label9->setAlignment(Qt::AlignCenter);
    bands->addWidget(Label9, 0, 0, 1, 3);
    static const int column[12] = {0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    static const int row[12] = {0, 1, 2, 3, 4, 1, 2, 3, 1, 2, 3, 4};
    for (int n = 1; n <= BandCount; ++n) {
        // The 6 m caption keeps its leading blank: the run's log line is built from it.
        const QString caption = n == 11 ? QStringLiteral(" 6m") : frequency[n - 1].band;
        auto *box = new QCheckBox(caption, Panel2);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(n));
        connect(box, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
        bands->addWidget(box, row[n], column[n]);
    }
    bands->setRowStretch(5, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(Panel1, 2);
    top->addWidget(Panel2, 1);
    outer->addLayout(top);

    // Training buttons.
    TuneBtn = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay),
                              QStringLiteral("&Auto-Train Tuner"), central);
    TuneBtn->setObjectName(QStringLiteral("TuneBtn"));
    TuneBtn->setToolTip(
        QStringLiteral("Automatically cycle through each frequency for each band selected."));
    ManualTuneBtn = new QPushButton(style()->standardIcon(QStyle::SP_MediaSkipForward),
                                    QStringLiteral("&Step by Step Training"), central);
    ManualTuneBtn->setObjectName(QStringLiteral("ManualTuneBtn"));
    ManualTuneBtn->setToolTip(QStringLiteral(
        "Automatically cycle through each frequency, but waits for user to initiate each step."));
    for (QPushButton *button : {TuneBtn, ManualTuneBtn}) {
        button->setEnabled(false);
        button->setMinimumSize(169, 25);
        connect(button, &QPushButton::clicked, this, [this, button] { TuneBtnClick(button); });
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(TuneBtn);
    buttons->addSpacing(24);
    buttons->addWidget(ManualTuneBtn);
    buttons->addStretch();
    outer->addLayout(buttons);

    // Log and progress.
    Panel3 = makePanel(central);
    Panel3->setMinimumSize(593, 319);
    auto *lower = new QVBoxLayout(Panel3);
    Panel5 = makePanel(Panel3);
    Panel5->setMinimumHeight(57);
    auto *progress = new QGridLayout(Panel5);
    Label6 = makeHeading(QStringLiteral("Progress:"), Panel5);
    ProgressBarBkg = new Shape(Shape::Rectangle, Panel5);
    ProgressBarBkg->setObjectName(QStringLiteral("ProgressBarBkg"));
    ProgressBarBkg->setFixedSize(478, 17);
    // The track is drawn in the grey of a scroll-bar trough, visible on any panel colour.
    ProgressBarBkg->SetBrushColor(QColor(0xC8, 0xC8, 0xC8));
    ProgressBarBkg->SetPenColor(palette().color(QPalette::Mid));
    ProgressBar = new Shape(Shape::Rectangle, ProgressBarBkg);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(0, 0, 0, 17);
    ProgressBar->SetBrushColor(QColor(0x64, 0x95, 0xED)); // cornflower blue
    ProgressBar->SetPenColor(palette().color(QPalette::Highlight));
    ProgressBarLabel = new QLabel(QStringLiteral("0%"), ProgressBarBkg);
    ProgressBarLabel->setObjectName(QStringLiteral("ProgressBarLabel"));
    ProgressBarLabel->setAlignment(Qt::AlignCenter);
    ProgressBarLabel->setGeometry(0, 0, 478, 17);
    ProgressBarLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    progress->addWidget(Label6, 0, 0);
    progress->addWidget(ProgressBarBkg, 0, 1, 1, 3);

    BandLabel = new QLabel(QStringLiteral("Band:"), Panel5);
    FreqLabel = new QLabel(QStringLiteral("Frequency: "), Panel5);
    ESClabel = new QLabel(QStringLiteral("(Press ESC to abort)"), Panel5);
    ESClabel->setStyleSheet(QStringLiteral("color: red"));
    for (QLabel *label : {BandLabel, FreqLabel, ESClabel}) {
        keepPlaceWhenHidden(label);
        label->hide();
    }
    progress->addWidget(BandLabel, 1, 1);
    progress->addWidget(FreqLabel, 1, 2);
    progress->addWidget(ESClabel, 1, 3, Qt::AlignRight);

    // A visible way to stop, for the mouse and the keyboard alike.
    StopBtn = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop),
                              QStringLiteral("Stop (Esc)"), Panel5);
    StopBtn->setObjectName(QStringLiteral("StopBtn"));
    StopBtn->setToolTip(QStringLiteral("Abort the training: carrier off, identification, the "
                                       "radio's settings put back."));
    QPalette stopPalette = StopBtn->palette();
    stopPalette.setColor(QPalette::ButtonText, clRed);
    StopBtn->setPalette(stopPalette);
    connect(StopBtn, &QPushButton::clicked, this, &TForm1::TerminateProc);
    keepPlaceWhenHidden(StopBtn);
    StopBtn->hide();
    StopBtn->setEnabled(false);
    progress->addWidget(StopBtn, 0, 4, 2, 1, Qt::AlignVCenter);
    lower->addWidget(Panel5);

    RichEdit1 = new QTextEdit(Panel3);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setMinimumSize(561, 225);
    RichEdit1->setReadOnly(true);
    // Read-only, but it takes the focus and keys: Escape and the space bar act here.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setFocusPolicy(Qt::StrongFocus);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setFont(QFont(QStringLiteral("Tahoma"), 8));
    RichEdit1->setTabStopDistance(158.0 * RichEdit1->logicalDpiX() / 72.0);
    RichEdit1->setToolTip(
        QStringLiteral("Press ESC to abort tuning.  Press Spacebar to end tuning "
                       "current frequency segment and advance to the next segment."));
    LogAppendLine(QStringLiteral("  Waiting to connect..."), clBlack);
    lower->addWidget(RichEdit1, 1);
    outer->addWidget(Panel3, 1);

    // Tab order: buttons, settings, bands (in the order the original design had), log.
    QList<QWidget *> order = {TuneBtn, ManualTuneBtn, CallSign, SerialNumber,
                              Watts,   Seconds,       CWspeed,  ConnectBtn};
    for (int n : {3, 4, 5, 6, 7, 8, 9, 10, 2, 1, 11})
        order << CheckBox(n);
    order << StopBtn << RichEdit1;
    for (int k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);

    for (QWidget *field : {static_cast<QWidget *>(CallSign), static_cast<QWidget *>(SerialNumber),
                           static_cast<QWidget *>(Watts), static_cast<QWidget *>(Seconds),
                           static_cast<QWidget *>(CWspeed), static_cast<QWidget *>(RichEdit1)})
        field->installEventFilter(this);
    connect(SerialNumber, &QLineEdit::textChanged, this, &TForm1::SerialNumberChange);
    connect(ConnectBtn, &QPushButton::clicked, this, &TForm1::ConnectBtnClick);

    // A focused button takes Enter (Space already works), as buttons do in dialogs.
    for (QPushButton *button : {ConnectBtn, TuneBtn, ManualTuneBtn, StopBtn})
        button->setAutoDefault(true);

    resize(625, 641);
}

void TForm1::buildMenu()
{
    MainMenu1 = menuBar();
    QMenu *file = MainMenu1->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), this, &TForm1::Exit1Click);
    QMenu *help = MainMenu1->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Help && Hints"), this, &TForm1::Help1Click);
    help->addAction(QStringLiteral("&Release Notes"), this, &TForm1::ReleaseNotesClick);
    help->addAction(QStringLiteral("&About Quillmere"), this, &TForm1::About1Click);
}

QCheckBox *TForm1::CheckBox(int n) const
{
    return findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(n));
}

void TForm1::EnableCheckBoxes(bool state)
{
    for (int n = 1; n <= BandCount; ++n)
        CheckBox(n)->setEnabled(state);
}

bool TForm1::DryRunRequested(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("test");
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    if (DryRunRequested(QCoreApplication::arguments()))
        st.TestMode = true;

    if (AboutForm)
        AboutForm->SetVersionTexts();
    setWindowTitle(MainWindowCaption());

    if (HelpForm)
        HelpForm->LoadHelpDocument();

    if (!st.TestMode && MessageDlg(QString::fromLatin1(kDisclaimer), DlgType::Warning, mbYes | mbNo,
                                   this) == ModalResult::No) {
        // Declined: end before anything else is touched, the settings file included.
        Terminated = true;
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }

    Watts->setText(defaultWatts);
    EnableCheckBoxes(false);
    st.RunOnce = false;
    st.TuneLPChanged = false;
    st.KeyerSpeedChanged = false;
    st.NumOfWarnings = 0;

    Loading.stop();
    StopWatching.setInterval(watchLimit);

    m_settingsRead = true;
    if (ReadSettings())
        Loading.start();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // An abort is putting the radio's settings back: let it finish, then close.
    if (m_terminating) {
        m_closePending = true;
        event->ignore();
        return;
    }
    if (!Terminated)
        FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    Loading.stop();
    // Closing in mid-run ends the run as Escape does: carrier off at once, the
    // identification it is owed, the radio's settings put back.
    if (Running && !st.Quit)
        TerminateProc();
    else if (Client1.Connected())
        SendStopTransmit();
    StopWatchingTimer();

    if (!st.TestMode && st.RunOnce)
        MessageDlg(QStringLiteral("You may now put your tuner back in Manual mode."),
                   DlgType::Information, mbOK, this);

    // Closed before the file was read (a signal during the disclaimer): the fields hold
    // only defaults, which must not overwrite the operator's settings.
    if (m_settingsRead)
        SaveSettings();

    // A run may still be on the stack below this handler: make every further step of it
    // a no-op, so nothing more is sent and no wait holds the program open.
    st.Quit = true;
    Terminated = true;
    disconnect(&Client1, &TcpClient::disconnected, this, &TForm1::Client1Disconnected);
    disconnect(&Client1, &TcpClient::lost, this, &TForm1::LinkLost);
    Client1.Disconnect();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::TerminationRequested()
{
    CloseDialogsAsCancelled();
    // Queued, so the cancelled dialogs return first and the close runs from the event loop
    // beneath them; inside a run's pause it ends the run as Escape does.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// A modal window runs its own event loop, and a run's pause cannot end beneath it: opened
// during a TUNE step it would keep the carrier on until the operator closed it. During a
// run the information windows therefore open without blocking.
void TForm1::ShowInfoWindow(QDialog *window)
{
    if (!window)
        return;
    if (Running) {
        window->show();
        window->raise();
        window->activateWindow();
    } else {
        // Left open from a run, it is modeless: exec() on a visible window would not make
        // it modal.
        if (window->isVisible())
            window->hide();
        window->exec();
    }
}

void TForm1::Help1Click()
{
    ShowInfoWindow(HelpForm);
}

void TForm1::ReleaseNotesClick()
{
    ShowInfoWindow(ReleaseNotesForm);
}

void TForm1::About1Click()
{
    ShowInfoWindow(AboutForm);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // The window's default and cancel buttons: Enter and Escape not taken by a field.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && TuneBtn->isEnabled() && !Running) {
        TuneBtn->click();
        return;
    }
    if (event->key() == Qt::Key_Escape && ManualTuneBtn->isEnabled() && !Running) {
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
                                    reason != Qt::MenuBarFocusReason && !Running &&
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
    if (enter && TuneBtn->isEnabled() && !Running)
        return false;
    if (key->key() == Qt::Key_Escape && ManualTuneBtn->isEnabled() && !Running)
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
