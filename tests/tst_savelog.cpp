// File menu "Save Log...": the log as plain UTF-8 text in a file the operator picks with
// the standard file dialog; not while a run is in progress.

#include "support/TrainingRun.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

class SaveLogTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void writesThePlainTextAsUtf8();
    void aFolderThatCannotBeWrittenIsReported();
    void throughTheFileDialog();
    void notDuringARun();
};

void SaveLogTest::writesThePlainTextAsUtf8()
{
    DialogRecorder dialogs;
    TForm1 form;
    form.LogInsert(QStringLiteral("  Setting band to 30m band.\tBN4;\n"), TForm1::clBlack);
    form.LogInsert(QStringLiteral("  Réponse \u00b5\n"), TForm1::clGreen);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    QVERIFY(form.SaveLogTo(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("  Waiting to connect...\n  Setting band to 30m band.\tBN4;\n  "
                            "Réponse \u00b5\n"));
    QVERIFY(dialogs.shown.isEmpty());
}

void SaveLogTest::aFolderThatCannotBeWrittenIsReported()
{
    DialogRecorder dialogs;
    TForm1 form;
    QTemporaryDir dir;
    QVERIFY(!form.SaveLogTo(dir.filePath(QStringLiteral("no such folder/log.txt"))));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, DlgType::Error);
    QVERIFY(dialogs.shown.first().text.startsWith(QStringLiteral("The log could not be saved")));
}

void SaveLogTest::throughTheFileDialog()
{
    TForm1 form;
    form.LogInsert(QStringLiteral("  Connected.\n"), TForm1::clBlack);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.txt"));

    bool typed = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || typed)
            return;
        typed = true;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    poll.start();
    form.SaveLog1->trigger();
    poll.stop();

    QVERIFY(typed);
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
    QVERIFY(run.form()->SaveLog1->isEnabled());
    bool enabledDuringRun = true;
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        enabledDuringRun = run.form()->SaveLog1->isEnabled();
        run.form()->TerminateProc();
    });
    run.form()->TuneBtnClick(run.form()->TuneBtn);
    QVERIFY(!enabledDuringRun);
    QVERIFY(run.form()->SaveLog1->isEnabled());
}

QTEST_MAIN(SaveLogTest)
#include "tst_savelog.moc"
