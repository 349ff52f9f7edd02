// One run per radio, whichever copy of the program and whichever user starts it: a copy
// with another environment still finds the lock, a run holds it until it has ended, a copy
// that crashed leaves nothing behind, and a lock that cannot be made never passes for a
// running copy.

#include "support/TrainingRun.h"
#include "util/RadioLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");

// Another copy holding the radio at 127.0.0.1 and `port` until it is killed, as a crash
// would end it.
int holdTheRadio(quint16 port)
{
    RadioLock lock;
    if (lock.Take(kLoopback, kLoopback, port) != RadioLock::Outcome::Taken)
        return 2;
    std::printf("held\n");
    std::fflush(stdout);
    QThread::sleep(600);
    return 0;
}

} // namespace

class RadioLockTest : public QObject
{
    Q_OBJECT
private slots:
    void oneHolderPerRadio();
    void aRunHoldsItsRadioUntilItHasEnded();
    void anotherCopyKeepsARunOffItsRadio();
#ifdef Q_OS_UNIX
    void aLinkAtItsNameIsNotFollowed();
#endif
    void aLockThatCannotBeMadeSaysSo_data();
    void aLockThatCannotBeMadeSaysSo();
};

void RadioLockTest::oneHolderPerRadio()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RadioLock first(folder.path());
    RadioLock second(folder.path());
    QCOMPARE(first.Take(QStringLiteral("1234"), kLoopback, 9200), RadioLock::Outcome::Taken);
    QCOMPARE(second.Take(kLoopback, kLoopback, 9200), RadioLock::Outcome::Held);
    QCOMPARE(second.Holder(), QCoreApplication::applicationPid());
    // Another radio is free.
    QCOMPARE(second.Take(kLoopback, kLoopback, 9201), RadioLock::Outcome::Taken);
    first.Release();
    QCOMPARE(second.Take(kLoopback, kLoopback, 9200), RadioLock::Outcome::Taken);
}

void RadioLockTest::aRunHoldsItsRadioUntilItHasEnded()
{
    Run run;
    run.check({5});
    QVERIFY(run.connectAndForget());
    const quint16 port = run.w.radio.port();
    RadioLock other;
    RadioLock::Outcome during = RadioLock::Outcome::Taken;
    qint64 holder = 0;
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        during = other.Take(kLoopback, kLoopback, port);
        holder = other.Holder();
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QTRY_VERIFY_WITH_TIMEOUT(run.w.log().contains(QStringLiteral("DONE.")), 60000);
    QCOMPARE(during, RadioLock::Outcome::Held);
    QCOMPARE(holder, QCoreApplication::applicationPid());
    // Let go once the run has ended, which comes just after its last line.
    QTRY_COMPARE_WITH_TIMEOUT(other.Take(kLoopback, kLoopback, port), RadioLock::Outcome::Taken,
                              10000);
}

void RadioLockTest::anotherCopyKeepsARunOffItsRadio()
{
    Run run;
    run.check({5});
    QVERIFY(run.connectAndForget());

    // Another user's copy, or one started without a runtime folder: nothing of its
    // environment is ours.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), elsewhere.path());
    environment.insert(QStringLiteral("TMPDIR"), elsewhere.path());
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--hold-radio"), QString::number(run.w.radio.port())});
    QVERIFY(first.waitForReadyRead(60000));
    QCOMPARE(first.readAllStandardOutput().trimmed(), QByteArray("held"));

    {
        // The refusal as a person sees it.
        const DialogHook recorder = SetDialogHook({});
        RealDialogAnswerer screen;
        run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
        SetDialogHook(recorder);
        QCOMPARE(screen.texts.size(), 1);
        QCOMPARE(screen.texts.first(),
                 QStringLiteral("Quillmere is already running on the radio at 127.0.0.1 "
                                "(process %1). Only one copy may drive the radio: use that "
                                "one, or let its run end before starting one here.")
                     .arg(first.processId()));
    }
    QVERIFY(run.dialogs.shown.isEmpty()); // not even the safety questions
    QVERIFY(run.wire().isEmpty());
    // Left as it was, to try again once the other run is over.
    QVERIFY(run.form()->Controls().TuneBtn->isEnabled());
    QVERIFY(run.form()->CheckBox(5)->isChecked());

    // The first copy crashes: nothing it leaves keeps the radio.
    first.kill();
    QVERIFY(first.waitForFinished(60000));
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QTRY_VERIFY_WITH_TIMEOUT(run.w.log().contains(QStringLiteral("DONE.")), 60000);
}

#ifdef Q_OS_UNIX
void RadioLockTest::aLinkAtItsNameIsNotFollowed()
{
    // Another user of the shared folder plants a link where the lock file will be.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString victim = folder.filePath(QStringLiteral("victim"));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep\n");
    file.close();
    RadioLock lock(folder.path());
    QVERIFY(QFile::link(victim, lock.PathFor(kLoopback, 9200)));
    QCOMPARE(lock.Take(kLoopback, kLoopback, 9200), RadioLock::Outcome::Failed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep\n"));
}
#endif

void RadioLockTest::aLockThatCannotBeMadeSaysSo_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("missing") << QStringLiteral("no such folder");
    QTest::newRow("a file in its place") << QStringLiteral("a file");
#ifdef Q_OS_UNIX
    QTest::newRow("read-only") << QStringLiteral("read-only");
    // Root writes into a read-only folder, but nothing makes a file here.
    QTest::newRow("read-only for root too") << QStringLiteral("/proc");
#endif
}

void RadioLockTest::aLockThatCannotBeMadeSaysSo()
{
    QFETCH(QString, folder);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QFile file(scratch.filePath(QStringLiteral("a file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("read-only")));
    QVERIFY(QFile::setPermissions(scratch.filePath(QStringLiteral("read-only")),
                                  QFile::ReadOwner | QFile::ExeOwner));
    const QString path = QDir(scratch.path()).absoluteFilePath(folder);
    if (folder == QStringLiteral("read-only")) {
        QFile probe(QDir(path).filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly))
            QSKIP("this user (root) writes into a read-only folder");
    }

    RadioLock lock(path);
    QCOMPARE(lock.Take(kLoopback, kLoopback, 9200), RadioLock::Outcome::Failed);
    QVERIFY2(lock.Problem().contains(QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path))),
             qPrintable(lock.Problem()));
    QVERIFY2(!lock.Problem().contains(QStringLiteral("running")), qPrintable(lock.Problem()));
    QCOMPARE(lock.Holder(), 0);
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--hold-radio") == 0) {
        QCoreApplication app(argc, argv);
        return holdTheRadio(quint16(std::atoi(argv[2])));
    }
    QApplication app(argc, argv);
    RadioLockTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_radiolock.moc"
