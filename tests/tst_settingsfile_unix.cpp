// The settings file where POSIX can make it awkward: a FIFO or a device in its place, and a
// folder that takes no new file.

#include "support/SettingsFileBytes.h"
#include "util/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The test program, started as this argument and a path, writes kNewValues there and exits
// 0 on success. Root writes into read-only folders, so that case runs as a child process
// without root's rights.
const char kWriteChild[] = "--write-settings";
constexpr uid_t kNobody = 65534;

// Runs `work` on a thread of its own. If it has not finished after a few seconds, the FIFO
// `fifo` is opened for writing and closed again, which releases a reader stuck in open();
// false then.
bool FinishesWithoutBlocking(const std::function<void()> &work, const QString &fifo)
{
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    done.wait();
    return false;
}

} // namespace

class TestSettingsFileUnix : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void specialFilesAreNeitherWaitedForNorRead_data();
    void specialFilesAreNeitherWaitedForNorRead();
    void writeIntoReadOnlyFolder();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
};

void TestSettingsFileUnix::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    path = dir->filePath(QStringLiteral("Quillmere.ini"));
}

void TestSettingsFileUnix::specialFilesAreNeitherWaitedForNorRead_data()
{
    QTest::addColumn<QString>("linkTarget"); // empty: the FIFO itself has the file's name
    QTest::addColumn<bool>("tryWriting");
    QTest::newRow("FIFO") << QString() << true;
    QTest::newRow("link to a FIFO") << QStringLiteral("fifo") << true;
    // Once read to its end, it exhausted memory. Not written to here: the fault this guards
    // against would replace the machine's /dev/zero when the tests run as root.
    QTest::newRow("link to /dev/zero") << QStringLiteral("/dev/zero") << false;
}

void TestSettingsFileUnix::specialFilesAreNeitherWaitedForNorRead()
{
    QFETCH(QString, linkTarget);
    QFETCH(bool, tryWriting);
    const QString fifo = linkTarget.isEmpty() ? path : dir->filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (!linkTarget.isEmpty())
        QVERIFY(QFile::link(linkTarget, path));

    SettingsValues values{QStringLiteral("kept"), {}, {}, {}, {}};
    bool read = true;
    QVERIFY2(FinishesWithoutBlocking([&] { read = ReadSettingsFile(path, values); }, fifo),
             "the read waited for a writer");
    QVERIFY(!read);
    QCOMPARE(values.CallSign, QStringLiteral("kept"));

    if (tryWriting) {
        bool written = true;
        QString error;
        QVERIFY2(FinishesWithoutBlocking(
                     [&] { written = WriteSettingsFile(path, kNewValues, &error); }, fifo),
                 "the write waited for a reader");
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &info), 0);
        QVERIFY2(S_ISFIFO(info.st_mode), "the FIFO was replaced");
    }
}

void TestSettingsFileUnix::writeIntoReadOnlyFolder()
{
    // The folder takes no temporary file, but the file itself may be written: the change
    // must reach it. Readable and writable for anyone, so an unprivileged child can do it.
    QVERIFY(WriteBytes(path, kOldBytes));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                            QFile::WriteOther));
    const auto writable = QFile::permissions(dir->path());
    QVERIFY(
        QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ExeOther));
    // Restored before QTemporaryDir removes the folder.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(dir->path(), writable); });

    if (::geteuid() != 0) {
        QString error;
        QVERIFY2(WriteSettingsFile(path, kNewValues, &error), qPrintable(error));
    } else {
        // A copy of this program in a folder anyone may enter, since the build folder may
        // lie where only root can.
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString program = bin.filePath(QStringLiteral("writer"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        QVERIFY(QFile::setPermissions(bin.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther));

        QProcess child;
        child.setProgram(program);
        child.setArguments({QString::fromLatin1(kWriteChild), path});
        child.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(3);
        });
        child.start();
        if (!child.waitForStarted(60000))
            QSKIP(qPrintable(QStringLiteral("an unprivileged user cannot start a program in ") +
                             bin.path() + QStringLiteral(": ") + child.errorString()));
        QVERIFY(child.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(child.readAllStandardError());
        if (child.exitCode() == 2)
            QSKIP(qPrintable(QStringLiteral("an unprivileged user cannot reach the test folder ") +
                             said));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(QStringLiteral("exit %1: ").arg(child.exitCode()) + said));
    }
    QCOMPARE(ReadBytes(path), kNewBytes);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Quillmere.ini")});
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], kWriteChild) == 0) {
        const QString target = QFile::decodeName(argv[2]);
        if (::access(argv[2], R_OK) != 0) {
            std::fprintf(stderr, "%s\n", qPrintable(target));
            return 2;
        }
        QString error;
        if (WriteSettingsFile(target, kNewValues, &error))
            return 0;
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QCoreApplication app(argc, argv);
    TestSettingsFileUnix test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settingsfile_unix.moc"
