// The settings group as the operator meets it: the call-sign check, the Enter walk from
// field to field, and the settings file read at start and written at close.

#include "app/widgets/SpinEdit.h"
#include "support/Fixture.h"
#include "support/WorkingFolder.h"
#include "util/SettingsFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests compare this with the dialog's whole text, so a change to the program's wording has to be
// made here too.
const QString kNotValid = QStringLiteral("Not a valid call sign.");

// A file that cannot be opened reads as "<missing>", so a failed comparison tells an absent file
// from an empty one. The open is binary, which keeps the CR LF line ends in what is compared.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// QVERIFY returns from this helper alone: the calling test is marked as failed but runs on. The
// file is closed on return, so its bytes are on disk before the caller makes or shows a form.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// A slot ending in _data supplies the rows for the slot it is named after, which then runs once
// per row. The class has no members and no init or cleanup, so a test sets up the form, folder and
// dialog handling it needs itself.
class FieldsTest : public QObject
{
    Q_OBJECT
private slots:
    void callSignTidyUp_data();
    void callSignTidyUp();
    void callSignControlsBandBoxes();
    void leavingTheCallSign_data();
    void leavingTheCallSign();
    void enterWalksThroughTheFields();
    void focusAfterTheDisclaimer_data();
    void focusAfterTheDisclaimer();
    void notAValidCallSignReturnsTheFocus();
    void partlyReadFileIsKeptUntilAFieldChanges_data();
    void partlyReadFileIsKeptUntilAFieldChanges();
    void firstStartCreatesTheFile();
    void existingFileLoadsAndConnects();
    void missingLinesGiveEmptyFields();
    void desktopFolderRedirects_data();
    void desktopFolderRedirects();
    void unwritableFolderShowsTheError();
    void writeErrorOncePerChange();
    void lineBreakInAFieldKeepsEveryValue();
    void decliningTheDisclaimerWritesNothing();
    void closingDuringTheDisclaimerKeepsTheFile();
};

// Tidying and warning are separate results: blanks go and letters become capitals even when the
// call sign is then refused. So "k1" ends as "K1" in the field and still brings the warning.
void FieldsTest::callSignTidyUp_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("warned");
    QTest::newRow("one blank") << "k1 abc"
                               << "K1ABC" << false;
    QTest::newRow("two blanks") << "k1  abc"
                                << "K1ABC" << false;
    QTest::newRow("long after a blank") << "ve3 abcdefghij"
                                        << "VE3ABCDEFGHIJ" << false;
    QTest::newRow("portable") << "k1abc/p"
                              << "K1ABC/P" << false;
    QTest::newRow("two characters") << "k1"
                                    << "K1" << true;
    // Commands to the radio end in a semicolon, so a call sign holding one would cut the
    // identification short and start another command. The text stays in the field for the operator
    // to correct.
    QTest::newRow("a command inside") << "k1abc;TU2"
                                      << "K1ABC;TU2" << true;
    QTest::newRow("Morse control character") << "k1<ab"
                                             << "K1<AB" << true;
}

// Calls the exit handler directly on a form that is not shown, so neither focus nor the disclaimer
// plays a part. Comparing the whole list of dialogs also catches a second warning or an unrelated
// box.
void FieldsTest::callSignTidyUp()
{
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(bool, warned);
    DialogRecorder dialogs;
    TForm1 form;
    form.Controls().CallSign->setText(typed);
    form.CallSignExit();
    QCOMPARE(form.Controls().CallSign->text(), field);
    QCOMPARE(dialogs.texts(), warned ? QStringList{kNotValid} : QStringList{});
}

// The band boxes follow the result of the call-sign check: a refused call sign leaves them
// disabled, an accepted one enables them while the radio is connected.
void FieldsTest::callSignControlsBandBoxes()
{
    DialogRecorder dialogs;
    WindowUnderTest w;
    w.form->Controls().CallSign->setText(QStringLiteral("K1ABC"));
    QVERIFY(w.connect());
    // Connecting with a good call sign may already have enabled the boxes. Starting from disabled
    // makes the final loop prove that CallSignExit() itself enabled them.
    w.form->EnableCheckBoxes(false);

    w.form->Controls().CallSign->clear();
    w.form->CallSignExit();
    QVERIFY(!w.form->CheckBox(1)->isEnabled());
    QCOMPARE(dialogs.texts(), QStringList{kNotValid});

    w.form->Controls().CallSign->setText(QStringLiteral("k1abc"));
    w.form->CallSignExit();
    for (int n = 1; n <= 11; ++n)
        QVERIFY(w.form->CheckBox(n)->isEnabled());
}

// The focus reason decides whether the check runs. It travels through the table as an int and is
// cast back to Qt::FocusReason in the test.
void FieldsTest::leavingTheCallSign_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("checked");
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("mouse") << int(Qt::MouseFocusReason) << true;
    // Alt+H, or any menu opened from the keyboard: the operator has not left the field.
    QTest::newRow("menu bar") << int(Qt::MenuBarFocusReason) << false;
    QTest::newRow("menu popup") << int(Qt::PopupFocusReason) << false;
    // Qt gives this reason when the window loses its activation, as it does to a message box.
    // Checking here would let a dialog that opens over the field set off a warning of its own.
    QTest::newRow("a dialog") << int(Qt::ActiveWindowFocusReason) << false;
}

// Sends a made-up focus-out event, so the reason is exact and no window has to be active. "K1" is
// too short to pass, which makes one warning the sign that the check ran. sendEvent() returns
// after the handler, so the count can be read at once.
void FieldsTest::leavingTheCallSign()
{
    QFETCH(int, reason);
    QFETCH(bool, checked);
    DialogRecorder dialogs;
    WindowUnderTest w;
    w.form->Controls().CallSign->setText(QStringLiteral("K1"));
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    QApplication::sendEvent(w.form->Controls().CallSign, &out);
    QCOMPARE(dialogs.count(kNotValid), checked ? 1 : 0);
}

// Follows Enter through the fields in three states: not connected, connected, and connected with a
// band checked. The order matters, because "Test Connection" being enabled or not decides where
// the walk goes from the last field.
void FieldsTest::enterWalksThroughTheFields()
{
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    DialogRecorder dialogs;
    WindowUnderTest w;
    TForm1 *form = w.form.get();
    form->show();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(form));

    form->Controls().CallSign->setFocus();
    QTest::keyClicks(form->Controls().CallSign, QStringLiteral("k1abc"));
    QTest::keyClick(form->Controls().CallSign, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form->Controls().SerialNumber);
    QCOMPARE(form->Controls().CallSign->text(), QStringLiteral("K1ABC")); // tidied on the way out

    // Enter in the serial number moves on and connects, without "Test Connection".
    QTest::keyClicks(form->Controls().SerialNumber, QStringLiteral("127.0.0.1"));
    QTest::keyClick(form->Controls().SerialNumber, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form->Controls().Watts);
    // The connection is made in the background. The steps below need it finished, since they
    // expect "Test Connection" to be disabled.
    QTRY_VERIFY_WITH_TIMEOUT(form->Client1.Connected(), 10000);

    QTest::keyClick(form->Controls().Watts, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form->Controls().Seconds);
    // Connected: "Test Connection" is disabled, so Enter goes back to the call sign.
    QTest::keyClick(form->Controls().Seconds, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form->Controls().CallSign);

    form->Client1.Disconnect(); // enables "Test Connection"
    form->Controls().CWspeed->setFocus();
    QTest::keyClick(form->Controls().CWspeed, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), form->Controls().ConnectBtn);

    // With a band checked, Enter belongs to "Auto-Train Tuner": the walk stops.
    QVERIFY(w.connect());
    form->CheckBox(5)->setChecked(true);
    bool trainingStarted = false;
    // Training opens with a question about the amplifier. The callback records that it was asked,
    // which shows that Enter reached the button, and No keeps a run from starting.
    dialogs.onDialog(QStringLiteral("AMP"), ModalResult::No, [&] { trainingStarted = true; });
    form->Controls().Watts->setFocus();
    QTest::keyClick(form->Controls().Watts, Qt::Key_Return);
    QVERIFY(trainingStarted);
    QCOMPARE(QApplication::focusWidget(), form->Controls().Watts);
    form->hide();
}

// The focus goes to the first empty field, or to the call sign when none is empty. The file's
// lines are call sign, address, watts, seconds and CW speed, so an empty fourth line leads to
// Seconds.
void FieldsTest::focusAfterTheDisclaimer_data()
{
    QTest::addColumn<QByteArray>("file"); // "" for none: a first start
    // The widget's object name, used both to compare with the focused widget and to find the line
    // edit again.
    QTest::addColumn<QString>("focused");
    QTest::newRow("first start") << QByteArray() << "CallSign";
    QTest::newRow("no address yet")
        << QByteArray("K1ABC\r\n\r\n30\r\n15\r\n24\r\n") << "SerialNumber";
    QTest::newRow("no seconds") << QByteArray("K1ABC\r\n127.0.0.2\r\n30\r\n\r\n24\r\n")
                                << "Seconds";
    QTest::newRow("all filled") << QByteArray("K1ABC\r\n127.0.0.2\r\n30\r\n15\r\n24\r\n")
                                << "CallSign";
}

void FieldsTest::focusAfterTheDisclaimer()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, focused);
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    if (!file.isEmpty())
        writeFile(folder.filePath(QStringLiteral("Quillmere.ini")), file);
    TForm1 form;
    {
        // The disclaimer on the screen, answered with Enter (its default: Yes).
        RealDialogAnswerer answerer;
        // show() does not return until the disclaimer is answered, so the count can be checked
        // straight after it.
        form.show();
        QCOMPARE(answerer.texts.size(), 1);
    }
    // With a settings file present, this timer is waiting to start a connection. Stopping it keeps
    // that attempt from disturbing the focus.
    form.Loading.stop();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The focus can arrive a little after the window's activation, and the next line dereferences
    // the pointer.
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);

    // And typing goes there.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    // Looks at the last character alone, so it holds whether typing replaced selected text, giving
    // "7", or was added at the end, giving "K1ABC7".
    QCOMPARE(form.findChild<QLineEdit *>(focused)->text().right(1), QStringLiteral("7"));
    form.hide();
}

// Uses a real message box for the warning, because the box itself takes the activation and focus
// that the program then has to bring back to the call sign.
void FieldsTest::notAValidCallSignReturnsTheFocus()
{
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    WindowUnderTest w;
    TForm1 *form = w.form.get();
    {
        // Answers the disclaimer without a real box. Its scope ends before the RealDialogAnswerer
        // is made, so the warning below does appear on the screen.
        DialogRecorder disclaimer;
        form->show();
    }
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->Controls().CallSign->setFocus(Qt::MouseFocusReason);

    RealDialogAnswerer answerer;
    QTest::keyClick(form->Controls().CallSign, Qt::Key_Tab); // leaves the empty call sign
    QCOMPARE(answerer.texts, QStringList{kNotValid});
    // The window system gives the window back its activation once the box is gone.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), form->Controls().CallSign);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("k1abc"));
    // Still in small letters: the text went into the call sign, and the field has not been left
    // since, or it would read "K1ABC".
    QCOMPARE(form->Controls().CallSign->text(), QStringLiteral("k1abc"));
    // Tab was on its way to this field, so an empty text shows that no key went astray into it.
    QCOMPARE(form->Controls().SerialNumber->text(), QString());
    form->hide();
}

void FieldsTest::partlyReadFileIsKeptUntilAFieldChanges_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("nothing changed") << false;
    QTest::newRow("seconds changed") << true;
}

// A line over the size limit is cut when it is read. Closing must not write the cut value back by
// itself; once the operator changes a field, the fields as they stand replace the file.
void FieldsTest::partlyReadFileIsKeptUntilAFieldChanges()
{
    QFETCH(bool, changed);
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    const QString file = folder.filePath(QStringLiteral("Quillmere.ini"));
    // Ten characters over the limit: the field receives the first MaxSettingsLineSize of them, and
    // the last ten exist in the file alone.
    const QByteArray longLine(MaxSettingsLineSize + 10, 'A');
    const QByteArray bytes = longLine + "\r\n127.0.0.2\r\n30\r\n15\r\n24\r\n";
    writeFile(file, bytes);
    DialogRecorder dialogs;
    WindowUnderTest w;
    w.form->show();
    w.form->Loading.stop();
    // The lines after the long one are there, and the operator is told once.
    QCOMPARE(w.form->Controls().SerialNumber->text(), QStringLiteral("127.0.0.2"));
    QCOMPARE(w.form->Controls().Seconds->text(), QStringLiteral("15"));
    QCOMPARE(w.log().count(QStringLiteral("could not be read whole")), 1);

    if (changed) {
        // Without the selection the typed digits would join the old ones, as in "1520", instead of
        // replacing 15 with 20.
        w.form->Controls().Seconds->selectAll();
        QTest::keyClicks(w.form->Controls().Seconds, QStringLiteral("20"));
    }
    w.form->close();
    QCOMPARE(readFile(file),
             changed ? longLine.left(MaxSettingsLineSize) + "\r\n127.0.0.2\r\n30\r\n20\r\n24\r\n"
                     : bytes);
    // Counted again after the close, to show that saving does not repeat the message.
    QCOMPARE(w.log().count(QStringLiteral("could not be read whole")), 1);
    QCOMPARE(dialogs.shown.size(), 1); // the disclaimer alone
}

// With no file there, show() writes one from the form's defaults: empty call sign and address,
// then 30, 15 and 24. No connection is tried, as there is no address yet.
void FieldsTest::firstStartCreatesTheFile()
{
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    DialogRecorder dialogs;
    WindowUnderTest w;
    w.form->show();
    QCOMPARE(readFile(folder.filePath(QStringLiteral("Quillmere.ini"))),
             QByteArray("\r\n\r\n30\r\n15\r\n24\r\n"));
    QVERIFY(!w.form->Loading.isActive());
    // Gives a connection started by mistake the time to reach the simulator, so that the count of
    // zero means something.
    QTest::qWait(1800);
    QCOMPARE(w.radio.clientCount(), 0);
    // Only the disclaimer was shown.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().buttons,
             (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
}

void FieldsTest::existingFileLoadsAndConnects()
{
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    writeFile(folder.filePath(QStringLiteral("Quillmere.ini")),
              "K1ABC\r\n127.0.0.1\r\n25\r\n12\r\n20\r\n");
    DialogRecorder dialogs;
    WindowUnderTest w;
    w.form->show();
    QCOMPARE(w.form->Controls().CallSign->text(), QStringLiteral("K1ABC"));
    QCOMPARE(w.form->Controls().SerialNumber->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(w.form->Controls().Watts->text(), QStringLiteral("25"));
    QCOMPARE(w.form->Controls().Seconds->text(), QStringLiteral("12"));
    QCOMPARE(w.form->Controls().CWspeed->text(), QStringLiteral("20"));
    // The connection comes from the Loading timer, which needs the event loop, so show() returns
    // with the fields filled and the radio not yet connected.
    QVERIFY(!w.form->Client1.Connected());
    QTRY_VERIFY_WITH_TIMEOUT(w.form->Client1.Connected(), 10000);
    QVERIFY(w.log().contains(QStringLiteral("  Connected.")));

    // Closing writes back whatever the fields hold.
    w.form->Controls().Watts->setText(QStringLiteral("abc"));
    w.form->close();
    QCOMPARE(readFile(folder.filePath(QStringLiteral("Quillmere.ini"))),
             QByteArray("K1ABC\r\n127.0.0.1\r\nabc\r\n12\r\n20\r\n"));
}

// Lines absent from an existing file leave their fields empty. The defaults 30, 15 and 24 belong
// to a first start and do not fill the gaps.
void FieldsTest::missingLinesGiveEmptyFields()
{
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    writeFile(folder.filePath(QStringLiteral("Quillmere.ini")), "K1ABC\r\n");
    DialogRecorder dialogs;
    WindowUnderTest w;
    w.form->show();
    QCOMPARE(w.form->Controls().CallSign->text(), QStringLiteral("K1ABC"));
    QVERIFY(w.form->Controls().SerialNumber->text().isEmpty());
    QVERIFY(w.form->Controls().Watts->text().isEmpty());
    QVERIFY(w.form->Controls().CWspeed->text().isEmpty());
    QVERIFY(w.form->Loading.isActive()); // the file existed: a connection is tried
    w.form->Loading.stop();
}

// A start in a folder named exactly "Desktop" puts the file in the Documents folder beside it. The
// other rows show that neither a name merely ending in it nor one in small letters is redirected.
void FieldsTest::desktopFolderRedirects_data()
{
    QTest::addColumn<QString>("startIn");
    QTest::addColumn<QString>("fileIn");
    QTest::newRow("Desktop") << "Desktop"
                             << "Documents";
    QTest::newRow("MyDesktop") << "MyDesktop"
                               << "MyDesktop";
    QTest::newRow("desktop") << "desktop"
                             << "desktop";
}

void FieldsTest::desktopFolderRedirects()
{
    QFETCH(QString, startIn);
    QFETCH(QString, fileIn);
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(startIn);
    // Made for the rows without a redirect as well, so that their file stays put because of the
    // folder's name and not for want of a Documents folder.
    QDir(folder.path()).mkpath(QStringLiteral("Documents"));
    WorkingFolder here(folder.filePath(startIn));
    QVERIFY(here.entered());
    DialogRecorder dialogs;
    {
        WindowUnderTest w;
        // A first start writes the file during show(), so no close is needed before looking for
        // it.
        w.form->show();
    }
    QVERIFY(QFile::exists(folder.filePath(fileIn + QStringLiteral("/Quillmere.ini"))));
    if (fileIn != startIn)
        QVERIFY(!QFile::exists(folder.filePath(startIn + QStringLiteral("/Quillmere.ini"))));
}

// Saves without showing the form, into a folder that does not exist, so the error is the one
// dialog expected.
void FieldsTest::unwritableFolderShowsTheError()
{
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    DialogRecorder dialogs;
    TForm1 form;
    form.SetSettingsFolder(folder.filePath(QStringLiteral("no/such/folder")));
    form.SaveSettings();
    QCOMPARE(dialogs.shown.size(), 1);
    const QString text = dialogs.shown.first().text;
    // Checks up to the colon after the full path, because the reason that follows can differ
    // between systems. The path is shown with the system's own separators.
    QVERIFY2(text.startsWith(QStringLiteral("Error writing to \"Quillmere.ini\"\n\n\"%1\": ")
                                 .arg(QDir::toNativeSeparators(folder.filePath(
                                     QStringLiteral("no/such/folder/Quillmere.ini"))))),
             qPrintable(text));
    QCOMPARE(dialogs.shown.first().kind, DlgType::Error);
}

// A failed save is reported once for a given change. Saving again with the same fields stays
// quiet, and a further change brings the error back, here at the close.
void FieldsTest::writeErrorOncePerChange()
{
    // A folder with the file's name: it can be neither read nor written, on every system.
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Quillmere.ini")));
    RealDialogAnswerer screen;
    WindowUnderTest w;
    w.form->show();
    w.form->Loading.stop();
    // Nothing was asked to be saved at start-up.
    QCOMPARE(screen.texts.size(), 1);
    QVERIFY(screen.texts.first().startsWith(QStringLiteral("This software")));
    w.form->SaveSettings(); // nothing changed: nothing lost
    QCOMPARE(screen.texts.size(), 1);

    // Counts the write errors alone, as the list also holds the disclaimer from start-up.
    const auto errors = [&] {
        return screen.texts.filter(QStringLiteral("Error writing to \"Quillmere.ini\"")).size();
    };
    w.form->Controls().CallSign->setText(QStringLiteral("K1ABC"));
    w.form->SaveSettings();
    QCOMPARE(errors(), 1);
    QVERIFY2(screen.texts.last().contains(QStringLiteral("not a regular file")),
             qPrintable(screen.texts.last()));
    w.form->SaveSettings(); // the same change: said already
    QCOMPARE(errors(), 1);
    w.form->Controls().CallSign->setText(QStringLiteral("K1ABD"));
    w.form->close();
    QCOMPARE(errors(), 2);
    // The failed saves must not have removed or replaced what stood in the file's place.
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("Quillmere.ini"))).isDir());
}

void FieldsTest::lineBreakInAFieldKeepsEveryValue()
{
    // Text set by another program (or pasted) may hold a line break; it once cost the save
    // all five values and showed the write error.
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    DialogRecorder dialogs;
    TForm1 form;
    form.SetSettingsFolder(folder.path());
    form.Controls().CallSign->setText(QStringLiteral("K1ABC"));
    form.Controls().SerialNumber->setText(QStringLiteral("127.0.0.1\r\n"));
    form.Controls().Watts->setText(QStringLiteral("25"));
    form.Controls().Seconds->setText(QStringLiteral("12"));
    form.Controls().CWspeed->setText(QStringLiteral("20"));
    // Makes sure the field kept the line break; if it had been dropped here, the test would pass
    // without trying the case.
    QVERIFY(form.Controls().SerialNumber->text().contains(QLatin1Char('\n')));
    form.SaveSettings();
    QVERIFY(dialogs.shown.isEmpty());
    // The break is left out of the saved line. Written as it stands, it would add an empty third
    // line, and the next start would read empty watts and 25 as the seconds.
    QCOMPARE(readFile(folder.filePath(QStringLiteral("Quillmere.ini"))),
             QByteArray("K1ABC\r\n127.0.0.1\r\n25\r\n12\r\n20\r\n"));
}

// After a No the window counts as terminated, and closing it neither rewrites an existing file nor
// creates one in an empty folder. Both cases are tried in turn.
void FieldsTest::decliningTheDisclaimerWritesNothing()
{
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    writeFile(folder.filePath(QStringLiteral("Quillmere.ini")),
              "K1ABC\r\n127.0.0.1\r\n25\r\n12\r\n20\r\n");
    DialogRecorder dialogs;
    dialogs.answer(ModalResult::No);
    {
        WindowUnderTest w;
        w.form->show();
        QVERIFY(w.form->Terminated());
        w.form->close();
        // Lets the event loop run for a moment, so that a connection still pending after the No
        // would show up at the simulator.
        QTest::qWait(100);
        QCOMPARE(w.radio.clientCount(), 0);
    }
    QCOMPARE(readFile(folder.filePath(QStringLiteral("Quillmere.ini"))),
             QByteArray("K1ABC\r\n127.0.0.1\r\n25\r\n12\r\n20\r\n"));

    QTemporaryDir empty;
    WorkingFolder there(empty.path());
    QVERIFY(there.entered());
    dialogs.answer(ModalResult::No);
    {
        WindowUnderTest w;
        w.form->show();
        w.form->close();
    }
    QVERIFY(!QFile::exists(empty.filePath(QStringLiteral("Quillmere.ini"))));
}

void FieldsTest::closingDuringTheDisclaimerKeepsTheFile()
{
    // Ctrl+C or a logout while the disclaimer waits closes the window before the file was
    // read: the defaults in the fields must not overwrite it.
    QTemporaryDir folder;
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    const QByteArray settings("K1ABC\r\n127.0.0.1\r\n25\r\n12\r\n20\r\n");
    writeFile(folder.filePath(QStringLiteral("Quillmere.ini")), settings);
    DialogRecorder dialogs;
    WindowUnderTest w;
    // The callback closes the window from inside show(), while the disclaimer is still open. That
    // is the moment when the fields hold defaults and the file has not been read.
    dialogs.onDialog(QStringLiteral("This software has been specifically designed"),
                     ModalResult::No, [&] { w.form->close(); });
    w.form->show();
    QCOMPARE(readFile(folder.filePath(QStringLiteral("Quillmere.ini"))), settings);
}

// Supplies main() with the application object that widgets need before they are made. The moc file
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(FieldsTest)
#include "tst_fields.moc"
