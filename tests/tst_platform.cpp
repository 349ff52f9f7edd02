// The window-system pieces the main window stands on: message dialogs and numeric fields.

#include "app/widgets/Dialogs.h"
#include "app/widgets/SpinEdit.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

// Runs `inspect` on the message box once it is on screen.
void whenDialogShows(std::function<void(QMessageBox *)> inspect)
{
    // Call this before MessageDlg, which does not return until the box is answered: the timer then
    // fires inside the dialog's own event loop. It polls every 5 ms and goes on until a visible
    // message box is the active modal widget.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before inspect runs, because inspect may turn the event loop itself and a
        // further tick would call it a second time. The timer is deleted later since its own
        // signal is still being delivered.
        timer->stop();
        timer->deleteLater();
        inspect(box);
    });
    timer->start();
}

QStringList buttonsLeftToRight(QMessageBox *box)
{
    // buttons() does not promise the order on screen, so the buttons are sorted by their global x
    // position, which means something only once the box is laid out.
    QList<QAbstractButton *> buttons = box->buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton *a, QAbstractButton *b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    QStringList captions;
    // The ampersand marks the keyboard shortcut and would spoil the comparison with plain
    // captions.
    for (QAbstractButton *button : buttons)
        captions << button->text().remove(QLatin1Char('&'));
    return captions;
}

} // namespace

// Qt Test runs a slot once for each row of the _data slot with the same name. Enum values and
// button masks travel through the tables as int and are cast back where they are used.
class PlatformTest : public QObject
{
    Q_OBJECT
private slots:
    void dialogDescription_data();
    void dialogDescription();
    void dialogOnScreen_data();
    void dialogOnScreen();
    void boxIconComesWithoutMovingAnything_data();
    void boxIconComesWithoutMovingAnything();
    void cancelledDialogsAnswerAtOnce();
    void spinEditKeys_data();
    void spinEditKeys();
    void spinEditClampsOnLeaving_data();
    void spinEditClampsOnLeaving();
};

void PlatformTest::dialogDescription_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("defaultButton");
    QTest::newRow("warning") << int(DlgType::Warning) << int(mbYes | mbNo) << "Warning"
                             << QStringList{QStringLiteral("Yes"), QStringLiteral("No")} << "Yes";
    QTest::newRow("error") << int(DlgType::Error) << int(mbOK) << "Error"
                           << QStringList{QStringLiteral("OK")} << "OK";
    QTest::newRow("information") << int(DlgType::Information) << int(mbOK) << "Information"
                                 << QStringList{QStringLiteral("OK")} << "OK";
    // The mask is an OR of flags and carries no order: Cancel is written first here, yet Yes must
    // come out first.
    QTest::newRow("confirm") << int(DlgType::Confirmation) << int(mbCancel | mbYes) << "Confirm"
                             << QStringList{QStringLiteral("Yes"), QStringLiteral("Cancel")}
                             << "Yes";
    // Pins the full order Yes, No, OK, Cancel, and shows that OK is preferred over Yes as the
    // default when both are offered, although Yes stands further left.
    QTest::newRow("all four") << int(DlgType::Confirmation) << int(mbCancel | mbOK | mbNo | mbYes)
                              << "Confirm"
                              << QStringList{QStringLiteral("Yes"), QStringLiteral("No"),
                                             QStringLiteral("OK"), QStringLiteral("Cancel")}
                              << "OK";
}

void PlatformTest::dialogDescription()
{
    QFETCH(int, kind);
    QFETCH(int, buttons);
    QFETCH(QString, caption);
    QFETCH(QStringList, order);
    QFETCH(QString, defaultButton);
    const DialogRequest request = DescribeDialog(QStringLiteral("text"), DlgType(kind), buttons);
    QCOMPARE(request.caption, caption);
    QCOMPARE(request.buttons, order);
    QCOMPARE(request.defaultButton, defaultButton);
}

void PlatformTest::dialogOnScreen_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter takes Yes")
        << int(mbYes | mbNo) << int(Qt::Key_Return) << int(ModalResult::Yes);
    // Without a Cancel button Escape means No; the next row has Cancel, and Escape means that
    // instead.
    QTest::newRow("Escape takes No")
        << int(mbYes | mbNo) << int(Qt::Key_Escape) << int(ModalResult::No);
    QTest::newRow("Escape takes Cancel")
        << int(mbYes | mbCancel) << int(Qt::Key_Escape) << int(ModalResult::Cancel);
    QTest::newRow("Enter takes OK") << int(mbOK) << int(Qt::Key_Return) << int(ModalResult::OK);
}

void PlatformTest::dialogOnScreen()
{
    QFETCH(int, buttons);
    QFETCH(int, key);
    QFETCH(int, result);
    QStringList seen;
    QString title;
    // Armed before the dialog opens. The captured locals stay alive because MessageDlg returns
    // only after the key click at the end of the lambda has closed the box.
    whenDialogShows([&](QMessageBox *box) {
        seen = buttonsLeftToRight(box);
        title = box->windowTitle();
        QTest::keyClick(box, Qt::Key(key));
    });
    const ModalResult pressed =
        MessageDlg(QStringLiteral("Is your tuner set to AUTO?"), DlgType::Confirmation, buttons);
    QCOMPARE(int(pressed), result);
    // Ties the screen to the description: the desktop style must not rearrange the buttons
    // DescribeDialog listed. The text plays no part in that, so it is left empty.
    QCOMPARE(seen, DescribeDialog(QString(), DlgType::Confirmation, buttons).buttons);
    QCOMPARE(title, QStringLiteral("Confirm"));
}

// The box is on the screen before its icon (the theme's lookup can take longer than the
// box); the icon then comes in the room kept for it, and nothing else in the box moves.
void PlatformTest::boxIconComesWithoutMovingAnything_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::newRow("warning") << int(DlgType::Warning) << int(QStyle::SP_MessageBoxWarning);
    QTest::newRow("error") << int(DlgType::Error) << int(QStyle::SP_MessageBoxCritical);
    QTest::newRow("information") << int(DlgType::Information)
                                 << int(QStyle::SP_MessageBoxInformation);
    QTest::newRow("confirm") << int(DlgType::Confirmation) << int(QStyle::SP_MessageBoxQuestion);
}

void PlatformTest::boxIconComesWithoutMovingAnything()
{
    QFETCH(int, kind);
    QFETCH(int, icon);
    bool arrived = false;
    QList<QRect> before, after;
    // The box's own rectangle comes first, then that of every widget inside it, at any depth. A
    // moved, resized, added or removed widget therefore makes two snapshots differ.
    const auto places = [](QMessageBox *box) {
        QList<QRect> rects{box->geometry()};
        for (const QWidget *child : box->findChildren<QWidget *>())
            rects << child->geometry();
        return rects;
    };
    whenDialogShows([&](QMessageBox *box) {
        before = places(box);
        // This is the object name QMessageBox gives its icon label. The expected picture is drawn
        // at the size and pixel ratio of the pixmap the label already holds, so the two can be
        // compared pixel by pixel.
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
        // The style's own picture for the kind of message, drawn where it belongs.
        const QImage expected =
            box->style()
                ->standardIcon(QStyle::StandardPixmap(icon), nullptr, box)
                .pixmap(label ? label->pixmap().deviceIndependentSize().toSize() : QSize(),
                        label ? label->pixmap().devicePixelRatio() : 1.0)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32);
        // Keeps the dialog's events running for up to five seconds until the icon is there. A
        // missing label gives false without being dereferenced.
        arrived = label && QTest::qWaitFor(
                               [label, &expected] {
                                   // QImage treats different pixel formats as unequal, so both
                                   // sides are brought to the same one.
                                   return label->pixmap().toImage().convertToFormat(
                                              QImage::Format_ARGB32) == expected;
                               },
                               5000);
        // Lets any layout work the icon has queued take place before the second snapshot, or a
        // late shift would go unseen.
        QCoreApplication::processEvents();
        after = places(box);
        // Sent even when the icon never came, so that MessageDlg returns and the failure is
        // reported below instead of hanging the test.
        QTest::keyClick(box, Qt::Key_Return);
    });
    MessageDlg(QStringLiteral("You may now put your tuner back in Manual mode."), DlgType(kind),
               mbOK);
    // Checked first, because unchanged places prove nothing if no icon arrived.
    QVERIFY(arrived);
    QCOMPARE(after, before);
}

void PlatformTest::cancelledDialogsAnswerAtOnce()
{
    // What a termination signal does, from inside the real dialog's own event loop.
    whenDialogShows([](QMessageBox *) { CloseDialogsAsCancelled(); });
    // Closed from outside, a box with no Cancel button answers No, as Escape does in
    // dialogOnScreen.
    QCOMPARE(MessageDlg(QStringLiteral("Is your tuner set to AUTO?"), DlgType::Confirmation,
                        mbYes | mbNo),
             ModalResult::No);
    // From then on no dialog waits for a person: each answers at once, as Escape would.
    QCOMPARE(MessageDlg(QStringLiteral("Begin radio configuration to train tuner?"),
                        DlgType::Confirmation, mbYes | mbCancel),
             ModalResult::Cancel);
    // With OK as the only button, the refusal answers OK. No helper is armed for this dialog or
    // the one before it, so either would hang here if it waited for a key.
    QCOMPARE(MessageDlg(QStringLiteral("You may now put your tuner back in Manual mode."),
                        DlgType::Information, mbOK),
             ModalResult::OK);
    QVERIFY(DialogsRefused());
    // The refusal outlasts the dialog that started it, so it is lifted here for whatever runs next
    // in this process.
    AllowDialogsForTests();
}

void PlatformTest::spinEditKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << "15"
                            << "15";
    QTest::newRow("letters refused") << "1a5b"
                                     << "15";
    // Signs alone are no number, yet they stay while typing, since a sign may be the start of one.
    QTest::newRow("signs kept") << "-+"
                                << "-+";
    QTest::newRow("blank refused") << "1 2"
                                   << "12";
}

void PlatformTest::spinEditKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    SpinEdit field(10, 24, 15);
    // Emptied first, so that the field's starting text does not mix with the typed keys. keyClicks
    // sends one key at a time, which puts every character through the field's own filter.
    field.clear();
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), text);
}

void PlatformTest::spinEditClampsOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("value");
    QTest::newRow("above") << "99"
                           << "24" << 24;
    QTest::newRow("below") << "3"
                           << "10" << 10;
    QTest::newRow("inside") << "12"
                            << "12" << 12;
    // The number is inside the range, but the text is still rewritten without its plus sign.
    QTest::newRow("plus sign") << "+18"
                               << "18" << 18;
    // With no number to clamp, the text is left as it is and Value() reports the lower limit, 10,
    // not the 15 the field was made with. The lone sign below behaves the same.
    QTest::newRow("empty stays") << ""
                                 << "" << 10;
    QTest::newRow("lone sign stays") << "-"
                                     << "-" << 10;
}

void PlatformTest::spinEditClampsOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, value);
    QWidget window;
    // Both fields belong to the window, which deletes them when it goes out of scope.
    auto *field = new SpinEdit(10, 24, 15, &window);
    auto *other = new SpinEdit(10, 24, 15, &window);
    other->move(0, 40);
    window.show();
    // Keyboard focus takes effect only in an active window; without this wait the field might
    // never gain focus, and so never lose it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    field->setText(typed);
    // Moving the focus away is what triggers the clamping: 99 becomes 24 and 3 becomes 10. The
    // checks follow without a wait, so it has to happen during this call.
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->text(), after);
    QCOMPARE(field->Value(), value);
}

QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
