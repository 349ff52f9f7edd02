// One copy of the program per user: a second one started while a run transmits is refused
// with a message naming the first one's process and sends nothing, so the run goes on
// undisturbed; a lock left behind by a copy that crashed is taken over.

#include "app/Application.h"
#include "support/TrainingRun.h"
#include "util/SingleInstance.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>

namespace {

// The second copy: the program itself. Its refusal is a real message box, read and
// answered the way a person would.
int runSecondCopy()
{
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        std::fprintf(stderr, "shown: %s\n", qUtf8Printable(box->text()));
        for (QAbstractButton *button : box->buttons())
            button->click();
    });
    reader.start(10);
    return RunQuillmere([](TForm1 &) { std::fprintf(stderr, "second copy started\n"); });
}

// A copy that holds the lock until it is killed, as a crash would leave it.
int holdTheLock()
{
    SingleInstance instance;
    qint64 holder = 0;
    if (!instance.Take(&holder))
        return 2;
    std::printf("held\n");
    std::fflush(stdout);
    QThread::sleep(600);
    return 0;
}

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void secondCopyIsRefusedDuringARun();
    void lockOfACrashedCopyIsTakenOver();

private:
    QTemporaryDir m_runtime;
};

void SingleInstanceTest::initTestCase()
{
    // The user's runtime folder, here and in every copy started from here: not the tester's.
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void SingleInstanceTest::secondCopyIsRefusedDuringARun()
{
    SingleInstance first;
    qint64 holder = 0;
    QVERIFY(first.Take(&holder));

    Run run;
    run.form()->Controls().Seconds->setText(QStringLiteral("10"));
    run.check({5});
    QVERIFY(run.connectAndForget());
    QProcess second;
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second-copy")});
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    // It may well have ended while the run went on.
    const bool ended = second.state() == QProcess::NotRunning || second.waitForFinished(120000);
    const QByteArray errors = second.readAllStandardError();
    QVERIFY2(ended, errors.constData());
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    const QByteArray named = "shown: Quillmere is already running (process " +
                             QByteArray::number(QCoreApplication::applicationPid()) + ").";
    QVERIFY2(errors.contains(named), errors.constData());
    QVERIFY(!errors.contains("second copy started"));

    // The run went on undisturbed, and the radio never heard from the second copy.
    QVERIFY(run.w.log().contains(QStringLiteral("DONE.")));
    QCOMPARE(run.w.radio.clientCount(), 1);
    QVERIFY(run.closeLinkAndSettle());
    const QStringList wire = run.wire();
    QCOMPARE(wire.count(QStringLiteral("TU2;")), 2);
    QVERIFY(!wire.contains(QStringLiteral("TU0;LK0;")));
}

void SingleInstanceTest::lockOfACrashedCopyIsTakenOver()
{
    QProcess crashing;
    crashing.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock")});
    QVERIFY(crashing.waitForReadyRead(60000));
    QCOMPARE(crashing.readAllStandardOutput().trimmed(), QByteArray("held"));

    SingleInstance next;
    qint64 holder = 0;
    QVERIFY(!next.Take(&holder));
    QCOMPARE(holder, crashing.processId());

    crashing.kill();
    QVERIFY(crashing.waitForFinished(60000));
    QVERIFY(next.Take(&holder));
}

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--second-copy") == 0) {
        QuillmereApplication app(argc, argv);
        return runSecondCopy();
    }
    if (argc == 2 && std::strcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        return holdTheLock();
    }
    QuillmereApplication app(argc, argv);
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
