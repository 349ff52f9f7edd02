// File menu "Save Log...": the log as plain UTF-8 text in a file the operator picks with
// the standard file dialog; not while a run is in progress. Control bytes from the radio
// are shown as escapes there, in the log and to assistive tools.

#include "support/FileDialogTyper.h"
#include "support/TrainingRun.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

// SaveLogTo is called directly where the content or the error matters, and through the menu action
// where the dialog or the enabled state does. The last test sends control bytes through the
// simulated radio and looks for the same escaped line in the log, the saved file and the
// accessible text.
class SaveLogTest : public QObject
{
    Q_OBJECT
private slots:
    // Test mode moves the standard writable locations away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void writesThePlainTextAsUtf8();
    void aFolderThatCannotBeWrittenIsReported();
    void throughTheFileDialog();
    void notDuringARun();
    void controlBytesFromTheRadioAreEscaped_data();
    void controlBytesFromTheRadioAreEscaped();
};

void SaveLogTest::writesThePlainTextAsUtf8()
{
    DialogRecorder dialogs;
    TForm1 form;
    form.LogInsert(QStringLiteral("  Setting band to 30m band.\tBN04;\n"), LogColor::Description);
    form.LogInsert(QStringLiteral("  Réponse \u00b5\n"), LogColor::Reply);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    QVERIFY(form.SaveLogTo(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A new window's log already holds the "Waiting to connect..." line. The file is read without
    // text translation, so a carriage return before a newline would fail here, as would é or µ
    // written as a single Latin-1 byte.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("  Waiting to connect...\n  Setting band to 30m band.\tBN04;\n  "
                            "Réponse \u00b5\n"));
    QVERIFY(dialogs.shown.isEmpty());
}

void SaveLogTest::aFolderThatCannotBeWrittenIsReported()
{
    DialogRecorder dialogs;
    TForm1 form;
    QTemporaryDir dir;
    // A missing parent folder makes the save fail whatever rights the account running the test
    // has.
    QVERIFY(!form.SaveLogTo(dir.filePath(QStringLiteral("no such folder/log.txt"))));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, DlgType::Error);
    QVERIFY(dialogs.shown.first().text.startsWith(QStringLiteral("The log could not be saved")));
}

void SaveLogTest::throughTheFileDialog()
{
    TForm1 form;
    form.LogInsert(QStringLiteral("  Connected.\n"), LogColor::Description);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.txt"));

    // Must exist before the action is triggered: the file is read straight after trigger()
    // returns, so the dialog has to be answered while that call is running.
    FileDialogTyper dialog(path);
    form.Controls().SaveLog1->trigger();
    QVERIFY(dialog.typed);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("  Waiting to connect...\n  Connected.\n"));
}

void SaveLogTest::notDuringARun()
{
    Run run;
    QVERIFY(run.connectAndForget());
    run.check({5});
    QVERIFY(run.form()->Controls().SaveLog1->isEnabled());
    // Starts as true so that the test also fails if the callback is not reached.
    bool enabledDuringRun = true;
    // Set up before the click that starts the run. The callback reads the state in mid-run and
    // then ends the run early.
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        enabledDuringRun = run.form()->Controls().SaveLog1->isEnabled();
        run.form()->TerminateProc();
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    QVERIFY(!enabledDuringRun);
    QVERIFY(run.form()->Controls().SaveLog1->isEnabled());
}

void SaveLogTest::controlBytesFromTheRadioAreEscaped_data()
{
    QTest::addColumn<QByteArray>("junk"); // sent without a ";" of its own, before the answer
    QTest::addColumn<QString>("shown");
    // The length is given because a plain C string would end at the first NUL and leave the array
    // empty.
    QTest::newRow("NUL") << QByteArray("\0\0", 2) << "\\x00\\x00";
    // Left raw, the CR and LF would start a new line, and "Restoring" would look like an entry of
    // the program's own. The radio's tab is escaped too, unlike the tab the program puts after
    // "Reply:".
    QTest::newRow("other C0") << QByteArray("\x01\x07\x1b[2J\r\n  Restoring\t")
                              << "\\x01\\x07\\x1B[2J\\x0D\\x0A  Restoring\\x09";
    QTest::newRow("DEL") << QByteArray("\x7f") << "\\x7F";
}

void SaveLogTest::controlBytesFromTheRadioAreEscaped()
{
    QFETCH(QByteArray, junk);
    QFETCH(QString, shown);
    k4sim::Options options = radioWith(20, 10, false);
    // With no ";" of its own, the junk runs into the answer, and both are logged as one reply.
    options.unsolicited = junk;
    options.unsolicitedBeforeReply = true;
    Run run(options);
    QVERIFY(run.connectAndForget());
    TForm1 *form = run.form();
    form->Training().GetRadioResponse(QStringLiteral("Requesting CW keyer speed."),
                                      QStringLiteral("KS;"), 500);
    // The answer arrives through the event loop, so neither the stored speed nor the log can be
    // checked before this wait ends.
    QVERIFY(QTest::qWaitFor([&] { return !form->Training().AwaitingAnswer(); }, 30000));
    // Added last, so that the file and the accessible text can be checked for reaching the end of
    // the log.
    form->LogAppendLine(QStringLiteral("Last line."), LogColor::Notice);

    // The answer behind the junk still counts, and every byte of the junk is visible.
    QCOMPARE(form->Training().st.OldKeyerSpeed, QStringLiteral("20"));
    const QString line =
        QStringLiteral("  Reply: \t") + shown + QStringLiteral("KS020; (Keyer Speed = 20 WPM)\n");
    const QString log = run.w.log();
    QVERIFY2(log.contains(line), qPrintable(log));
    // Tab and newline pass because the program's own lines use them; those sent by the radio are
    // covered by the comparison with the expected line. A raw carriage return fails.
    const auto plain = [](const QString &text) {
        for (const QChar c : text) {
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) ||
                c.unicode() == 0x7F)
                return false;
        }
        return true;
    };
    QVERIFY(plain(log));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    QVERIFY(form->SaveLogTo(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    // The lines logged while connecting come first, so the reply is searched for and the file is
    // not compared as a whole.
    QVERIFY(saved.contains(line));
    QVERIFY(saved.endsWith(QStringLiteral("Last line.\n")));
    QVERIFY(plain(saved));

    // Assistive tools get all of it, up to the red line at its end.
    QAccessibleInterface *accessible =
        QAccessible::queryAccessibleInterface(form->Controls().RichEdit1);
    // The interface is tested before it is asked for its text part, so a missing one fails the
    // test and does not crash it.
    QVERIFY(accessible && accessible->textInterface());
    QAccessibleTextInterface *text = accessible->textInterface();
    const QString read = text->text(0, text->characterCount());
    QVERIFY(read.contains(line));
    QVERIFY(read.endsWith(QStringLiteral("Last line.\n")));
    QVERIFY(plain(read));
}

QTEST_MAIN(SaveLogTest)
#include "tst_savelog.moc"
