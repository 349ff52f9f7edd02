#include "app/widgets/Dialogs.h"

#include "app/widgets/AfterFirstFrame.h"
#include "info/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

DialogHook &hook()
{
    static DialogHook h;
    return h;
}

bool g_refused = false;

struct ButtonInfo
{
    DlgButton bit;
    const char *caption;
    ModalResult result;
    QMessageBox::ButtonRole role;
};

// The one on-screen order, whatever the desktop's own convention is.
constexpr ButtonInfo kButtons[] = {
    {mbYes, "&Yes", ModalResult::Yes, QMessageBox::YesRole},
    {mbNo, "&No", ModalResult::No, QMessageBox::NoRole},
    {mbOK, "OK", ModalResult::OK, QMessageBox::AcceptRole},
    {mbCancel, "Cancel", ModalResult::Cancel, QMessageBox::RejectRole},
};

QStyle::StandardPixmap iconFor(DlgType kind)
{
    switch (kind) {
    case DlgType::Warning:
        return QStyle::SP_MessageBoxWarning;
    case DlgType::Error:
        return QStyle::SP_MessageBoxCritical;
    case DlgType::Information:
        return QStyle::SP_MessageBoxInformation;
    case DlgType::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    }
    return QStyle::SP_MessageBoxInformation;
}

ModalResult escapeResult(DlgButtons buttons)
{
    if (buttons & mbCancel)
        return ModalResult::Cancel;
    if (buttons & mbNo)
        return ModalResult::No;
    if (buttons & mbOK)
        return ModalResult::OK;
    return ModalResult::Cancel;
}

// A message box sizes itself to its whole text. Where the screen has less room than that
// (the disclaimer on a small screen at a large scale), its text scrolls instead, so the
// buttons stay on the screen.
class FittingMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // the size for the whole text
        const QSize room = RoomOnScreen(this);
        auto *grid = qobject_cast<QGridLayout *>(layout());
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (height() > room.height() && grid && label && !m_scroll) {
            const int labelWidth = label->width();
            const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            m_scroll = new QScrollArea(this);
            m_scroll->setFrameShape(QFrame::NoFrame);
            m_scroll->setWidgetResizable(true);
            m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            delete grid->replaceWidget(label, m_scroll);
            m_scroll->setWidget(label);
            m_scroll->setMinimumWidth(labelWidth + bar);
            // Where it was placed (centred on its owner or the screen), it stays centred.
            const QPoint centre = geometry().center();
            setFixedSize(width() + bar, room.height());
            QRect placed = geometry();
            placed.moveCenter(centre);
            setGeometry(placed);
            m_fitted = size();
        }
        FitIntoScreen(this);
        // A box of its own (the start-up warning) belongs in the middle of its screen; Qt
        // placed it there at the size it had before the text was laid out.
        if (!parentWidget())
            CentreOnScreen(this);
    }

    bool event(QEvent *event) override
    {
        const bool handled = QMessageBox::event(event);
        // On a layout request (the icon's arrival is one) the box sizes itself anew from its
        // whole text, from its top left corner: where the text scrolls, it keeps the size
        // that fits the screen, and with it its place.
        if (event->type() == QEvent::LayoutRequest && m_scroll && isVisible() && size() != m_fitted)
            setFixedSize(m_fitted);
        return handled;
    }

private:
    QScrollArea *m_scroll = nullptr;
    QSize m_fitted;
};

} // namespace

QString DialogCaption(DlgType kind)
{
    switch (kind) {
    case DlgType::Warning:
        return QStringLiteral("Warning");
    case DlgType::Error:
        return QStringLiteral("Error");
    case DlgType::Information:
        return QStringLiteral("Information");
    case DlgType::Confirmation:
        return QStringLiteral("Confirm");
    }
    return QString();
}

DialogRequest DescribeDialog(const QString &text, DlgType kind, DlgButtons buttons)
{
    DialogRequest request{kind, DialogCaption(kind), text, {}, {}};
    for (const ButtonInfo &b : kButtons) {
        if (buttons & b.bit)
            request.buttons << QString::fromLatin1(b.caption).remove(QLatin1Char('&'));
    }
    if (buttons & mbOK)
        request.defaultButton = QStringLiteral("OK");
    else if (buttons & mbYes)
        request.defaultButton = QStringLiteral("Yes");
    return request;
}

DialogHook SetDialogHook(DialogHook h)
{
    DialogHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

void CloseDialogsAsCancelled()
{
    g_refused = true;
    // Any window with an event loop of its own: message boxes, the information windows
    // shown with exec(), file dialogs. Each exec() returns once our caller unwinds to it.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            dialog->reject();
    }
}

bool DialogsRefused()
{
    return g_refused;
}

void AllowDialogsForTests()
{
    g_refused = false;
}

namespace {

// The box with its buttons in our order, each with one result. QMessageBox would sort the
// buttons by role, so they go into a horizontal layout of their own via the ActionRole.
struct BuiltBox
{
    FittingMessageBox *box;
    QList<QPair<QPushButton *, ModalResult>> results;
    ModalResult onEscape;

    ModalResult Result() const
    {
        for (const auto &entry : results) {
            if (box->clickedButton() == entry.first)
                return entry.second;
        }
        return onEscape;
    }
};

// The style asks the desktop's icon theme for a box's icon first, and the first such lookup
// can cost more than the rest of the box (without the icon in the theme, every size folder
// of it is tried: some two thousand file checks). The box goes on the screen with the icon's
// room kept, and the icon is drawn into it right after the first frame; later boxes find
// the lookup in Qt's cache. The picture goes straight into its label: the box's own
// setIcon() would lay the box out anew and undo the fit to a low screen.
void SetIconAfterFirstFrame(QMessageBox *box, QStyle::StandardPixmap icon)
{
    const int side = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    const qreal ratio = box->devicePixelRatio();
    QPixmap blank(QSize(side, side) * ratio);
    blank.setDevicePixelRatio(ratio);
    blank.fill(Qt::transparent);
    box->setIconPixmap(blank); // lays the box out with the icon's room
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
    if (!label)
        return;
    // The style's picture can come smaller than the room asked for (a small one at a
    // fractional scale): the room stays as kept.
    label->setMinimumSize(side, side);
    AfterFirstFrame(box, [box, label, icon, side] {
        const QIcon picture = box->style()->standardIcon(icon, nullptr, box);
        const QWindow *window = box->windowHandle();
        label->setPixmap(
            picture.pixmap(QSize(side, side), window ? window->devicePixelRatio() : 1.0));
    });
}

// `owner` as given: nullptr makes the box a window of its own.
BuiltBox BuildBox(const QString &text, DlgType kind, DlgButtons buttons, QWidget *owner)
{
    auto *box = new FittingMessageBox(owner);
    SetIconAfterFirstFrame(box, iconFor(kind));
    box->setWindowTitle(DialogCaption(kind));
    box->setText(text);
    BuiltBox built{box, {}, escapeResult(buttons)};
    QPushButton *defaultButton = nullptr;
    QPushButton *escapeButton = nullptr;
    for (const ButtonInfo &b : kButtons) {
        if (!(buttons & b.bit))
            continue;
        QPushButton *button =
            box->addButton(QString::fromLatin1(b.caption), QMessageBox::ActionRole);
        built.results.append({button, b.result});
        if (b.result == built.onEscape)
            escapeButton = button;
        if (b.bit == mbOK || (b.bit == mbYes && !(buttons & mbOK)))
            defaultButton = button;
    }
    if (defaultButton)
        box->setDefaultButton(defaultButton);
    if (escapeButton)
        box->setEscapeButton(escapeButton);
    return built;
}

// The window a box without a named parent belongs to.
QWidget *ownerOf(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}

ModalResult RunBox(const QString &text, DlgType kind, DlgButtons buttons, QWidget *owner)
{
    if (g_refused)
        return escapeResult(buttons);
    if (hook())
        return hook()(DescribeDialog(text, kind, buttons));

    const BuiltBox built = BuildBox(text, kind, buttons, owner);
    const std::unique_ptr<FittingMessageBox> box(built.box);
    box->exec();
    return built.Result();
}

} // namespace

ModalResult MessageDlg(const QString &text, DlgType kind, DlgButtons buttons, QWidget *parent)
{
    return RunBox(text, kind, buttons, ownerOf(parent));
}

ModalResult MessageDlgOwnWindow(const QString &text, DlgType kind, DlgButtons buttons)
{
    return RunBox(text, kind, buttons, nullptr);
}

QMessageBox *AskDlg(const QString &text, DlgType kind, DlgButtons buttons, QWidget *parent,
                    std::function<void(ModalResult)> done)
{
    QObject *context = parent ? static_cast<QObject *>(parent) : qApp;
    if (g_refused || hook()) {
        // Answered at once, and handed over from the event loop like a person's answer.
        const ModalResult result =
            g_refused ? escapeResult(buttons) : hook()(DescribeDialog(text, kind, buttons));
        QTimer::singleShot(0, context, [done = std::move(done), result] { done(result); });
        return nullptr;
    }
    const BuiltBox built = BuildBox(text, kind, buttons, ownerOf(parent));
    built.box->setAttribute(Qt::WA_DeleteOnClose);
    built.box->setWindowModality(Qt::WindowModal);
    QObject::connect(built.box, &QDialog::finished, context,
                     [built, done = std::move(done)] { done(built.Result()); });
    built.box->open();
    return built.box;
}

void ShowDlg(const QString &text, DlgType kind, QWidget *parent)
{
    if (g_refused)
        return;
    if (hook()) {
        hook()(DescribeDialog(text, kind, mbOK));
        return;
    }
    const BuiltBox built = BuildBox(text, kind, mbOK, ownerOf(parent));
    built.box->setAttribute(Qt::WA_DeleteOnClose);
    built.box->setWindowModality(Qt::WindowModal);
    built.box->open();
}

void DropDlg(QMessageBox *box)
{
    if (!box)
        return;
    box->disconnect();
    box->close();
}
