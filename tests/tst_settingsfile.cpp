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
#include <future>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Fields(const SettingsValues &v)
{
    return {v.CallSign, v.SerialNumber, v.Watts, v.Seconds, v.CWspeed};
}

const QByteArray kOldBytes("OLD1CALL\r\n12345\r\n10\r\n5\r\n20\r\n");

const SettingsValues kNewValues{QStringLiteral("K1ABC"), QStringLiteral("1"), QStringLiteral("2"),
                                QStringLiteral("3"), QStringLiteral("4")};
const QByteArray kNewBytes("K1ABC\r\n1\r\n2\r\n3\r\n4\r\n");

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

class TestSettingsFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void roundTrip();
    void writesUtf8WithCrLf();
    void read_data();
    void read();
    void readFailsWhenNotAFile();
    void specialFilesAreNeitherWaitedForNorRead_data();
    void specialFilesAreNeitherWaitedForNorRead();
    void longLinesAreCutOneByOne_data();
    void longLinesAreCutOneByOne();
    void lineBreaksInValuesAreDropped();
    void writeFailureKeepsOldFile_data();
    void writeFailureKeepsOldFile();
    void writeIntoReadOnlyFolder();
    void preferredDir_data();
    void preferredDir();
    void filePath_data();
    void filePath();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
};

void TestSettingsFile::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    path = dir->filePath(QStringLiteral("Quillmere.ini"));
}

void TestSettingsFile::roundTrip()
{
    // Non-numbers and characters outside any single-byte code page must survive as they are.
    const SettingsValues written{QStringLiteral("VE3/K1ABC/M"), QStringLiteral("192.168.1.20"),
                                 QStringLiteral("abc"), QStringLiteral(""),
                                 QStringLiteral("\u00e9\u20ac\u65e5 x")};
    QString error;
    QVERIFY2(WriteSettingsFile(path, written, &error), qPrintable(error));

    SettingsValues read{QStringLiteral("stale"), QStringLiteral("stale"), QStringLiteral("stale"),
                        QStringLiteral("stale"), QStringLiteral("stale")};
    QVERIFY(ReadSettingsFile(path, read));
    QCOMPARE(Fields(read), Fields(written));

    // The temporary file was renamed into place, not left beside it.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Quillmere.ini")});
}

void TestSettingsFile::writesUtf8WithCrLf()
{
    // A longer old file proves the new one replaces it whole, with no tail left over.
    QVERIFY(WriteBytes(path, QByteArray(200, 'x')));
    const SettingsValues values{QStringLiteral("K1ABC"), QStringLiteral("127.0.0.1"),
                                QStringLiteral("30"), QStringLiteral("10"),
                                QStringLiteral("\u00e9")};
    QVERIFY(WriteSettingsFile(path, values));
    QCOMPARE(ReadBytes(path), QByteArray("K1ABC\r\n127.0.0.1\r\n30\r\n10\r\n\xC3\xA9\r\n"));
}

void TestSettingsFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    const QString e;
    QTest::newRow("empty file") << QByteArray() << QStringList{e, e, e, e, e};
    QTest::newRow("only two lines")
        << QByteArray("K1ABC\r\n1234\r\n") << QStringList{"K1ABC", "1234", e, e, e};
    QTest::newRow("last line unended")
        << QByteArray("A\r\nB\r\nC\r\nD\r\nE") << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("LF ends") << QByteArray("A\nB\nC\nD\nE\n")
                             << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("CR ends") << QByteArray("A\rB\rC\rD\rE\r")
                             << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("mixed ends, empty lines")
        << QByteArray("A\r\n\nC\r\r\n") << QStringList{"A", e, "C", e, e};
    QTest::newRow("lines past the fifth ignored")
        << QByteArray("A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n") << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("not numbers kept as typed")
        << QByteArray(" K1ABC \r\nx\r\n-5\r\n$1F\r\n9999999999\r\n")
        << QStringList{" K1ABC ", "x", "-5", "$1F", "9999999999"};
    QTest::newRow("UTF-8") << QByteArray("F\xC3\xA9\r\n\xE2\x82\xAC\r\n")
                           << QStringList{"F\u00e9", "\u20ac", e, e, e};
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFK1ABC\r\n\xC3\xA9\r\n")
                                    << QStringList{"K1ABC", "\u00e9", e, e, e};
    QTest::newRow("Windows-1252") << QByteArray("F\xE9\r\n\x80\r\n")
                                  << QStringList{"F\u00e9", "\u20ac", e, e, e};
    // One stray byte makes the whole file Windows-1252, even where other parts look like UTF-8.
    QTest::newRow("Windows-1252 resembling UTF-8")
        << QByteArray("\xC3\xA9\r\n\xE9\r\n") << QStringList{"\u00c3\u00a9", "\u00e9", e, e, e};
    QTest::newRow("Windows-1252 high table")
        << QByteArray("\x82\x8A\x8C\x99\x9F\r\n\x81\x8D\x8F\x90\x9D\r\n\xA0\xFF\r\n")
        << QStringList{"\u201a\u0160\u0152\u2122\u0178", "\u0081\u008d\u008f\u0090\u009d",
                       "\u00a0\u00ff", e, e};
    // An overlong form or an encoded surrogate is not valid UTF-8.
    QTest::newRow("overlong UTF-8 is Windows-1252")
        << QByteArray("\xC0\xAF\r\n") << QStringList{"\u00c0\u00af", e, e, e, e};
    QTest::newRow("encoded surrogate is Windows-1252")
        << QByteArray("\xED\xA0\x80\r\n") << QStringList{"\u00ed\u00a0\u20ac", e, e, e, e};
}

void TestSettingsFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QVERIFY(WriteBytes(path, bytes));
    SettingsValues values{QStringLiteral("stale"), QStringLiteral("stale"), QStringLiteral("stale"),
                          QStringLiteral("stale"), QStringLiteral("stale")};
    QVERIFY(ReadSettingsFile(path, values));
    QCOMPARE(Fields(values), expected);
}

void TestSettingsFile::readFailsWhenNotAFile()
{
    SettingsValues values;
    QVERIFY(!ReadSettingsFile(path, values)); // missing
    QVERIFY(!ReadSettingsFile(dir->path(), values));
}

void TestSettingsFile::specialFilesAreNeitherWaitedForNorRead_data()
{
    QTest::addColumn<QString>("linkTarget"); // empty: the FIFO itself has the file's name
    QTest::addColumn<bool>("tryWriting");
    QTest::newRow("FIFO") << QString() << true;
    QTest::newRow("link to a FIFO") << QStringLiteral("fifo") << true;
    // Once read to its end, it exhausted memory. Not written to here: the fault this guards
    // against would replace the machine's /dev/zero when the tests run as root.
    QTest::newRow("link to /dev/zero") << QStringLiteral("/dev/zero") << false;
}

void TestSettingsFile::specialFilesAreNeitherWaitedForNorRead()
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

void TestSettingsFile::longLinesAreCutOneByOne_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("whole");
    const QString e;
    const qsizetype max = MaxSettingsLineSize;
    QTest::newRow("five lines, then a megabyte")
        << QByteArray("A\r\nB\r\nC\r\nD\r\nE\r\n") + QByteArray(1 << 20, 'x')
        << QStringList{"A", "B", "C", "D", "E"} << true;
    QTest::newRow("one endless line")
        << QByteArray(max + 100, 'A') << QStringList{QString(max, 'A'), e, e, e, e} << false;
    QTest::newRow("a line just fits") << QByteArray(max, 'A') + "\r\nB\r\n"
                                      << QStringList{QString(max, 'A'), "B", e, e, e} << true;
    // The first line was once read up to a limit for the whole file: the other four lost.
    QTest::newRow("long first line, the rest kept")
        << QByteArray(1 << 20, 'A') + "\r\n192.168.1.20\r\n30\r\n15\r\n24\r\n"
        << QStringList{QString(max, 'A'), "192.168.1.20", "30", "15", "24"} << false;
    QTest::newRow("long middle line, LF ends")
        << QByteArray("K1ABC\n") + QByteArray(3 * max, 'B') + "\n30\n15\n24\n"
        << QStringList{"K1ABC", QString(max, 'B'), "30", "15", "24"} << false;
    QTest::newRow("long line ended by CR")
        << QByteArray("K1ABC\r") + QByteArray(max + 1, 'B') + "\r30\r15\r24"
        << QStringList{"K1ABC", QString(max, 'B'), "30", "15", "24"} << false;
    // The cut falls inside a two-byte character: the file is still read as UTF-8.
    const qsizetype whole = (max - 1) / 2;
    QByteArray utf8("K1ABC\r\nA");
    for (qsizetype k = 0; k < whole + 10; ++k)
        utf8 += "\xC3\xA9";
    utf8 += "\r\n30\r\n";
    QTest::newRow("cut inside a character")
        << utf8 << QStringList{"K1ABC", "A" + QString(whole, QChar(0xE9)), "30", e, e} << false;
}

void TestSettingsFile::longLinesAreCutOneByOne()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(bool, whole);
    QVERIFY(WriteBytes(path, bytes));
    SettingsValues values;
    bool readWhole = !whole;
    QVERIFY(ReadSettingsFile(path, values, &readWhole));
    QCOMPARE(Fields(values), expected);
    QCOMPARE(readWhole, whole);
}

void TestSettingsFile::lineBreaksInValuesAreDropped()
{
    // A pasted line break once made the whole save fail: every value was lost.
    QVERIFY(WriteBytes(path, kOldBytes));
    const SettingsValues values{QStringLiteral("K1ABC\r\n"), QStringLiteral("192.168.\n1.20"),
                                QStringLiteral("\r30"), QStringLiteral("1\r\n\r\n5"),
                                QStringLiteral("24")};
    QString error;
    QVERIFY2(WriteSettingsFile(path, values, &error), qPrintable(error));
    QCOMPARE(ReadBytes(path), QByteArray("K1ABC\r\n192.168.1.20\r\n30\r\n15\r\n24\r\n"));
}

void TestSettingsFile::writeFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("callSign");
    // Under root a read-only folder does not stop a write; these fail for anyone.
    QTest::newRow("parent is a file")
        << QStringLiteral("Quillmere.ini/Quillmere.ini") << QStringLiteral("K1ABC");
    QTest::newRow("missing folder")
        << QStringLiteral("missing/Quillmere.ini") << QStringLiteral("K1ABC");
    QTest::newRow("target is a folder") << QStringLiteral("folder") << QStringLiteral("K1ABC");
}

void TestSettingsFile::writeFailureKeepsOldFile()
{
    QFETCH(QString, target);
    QFETCH(QString, callSign);
    QVERIFY(WriteBytes(path, kOldBytes));
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder")));
    const QStringList before = QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden);

    const SettingsValues values{callSign, QStringLiteral("1"), QStringLiteral("2"),
                                QStringLiteral("3"), QStringLiteral("4")};
    QString error;
    QVERIFY(!WriteSettingsFile(dir->filePath(target), values, &error));
    QVERIFY(!error.isEmpty());

    QCOMPARE(ReadBytes(path), kOldBytes);
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

void TestSettingsFile::writeIntoReadOnlyFolder()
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
            QSKIP(qPrintable("an unprivileged user cannot start a program in " + bin.path() + ": " +
                             child.errorString()));
        QVERIFY(child.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(child.readAllStandardError());
        if (child.exitCode() == 2)
            QSKIP(qPrintable("an unprivileged user cannot reach the test folder " + said));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(QStringLiteral("exit %1: ").arg(child.exitCode()) + said));
    }
    QCOMPARE(ReadBytes(path), kNewBytes);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Quillmere.ini")});
}

void TestSettingsFile::preferredDir_data()
{
    QTest::addColumn<QString>("workingDir");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ordinary folder") << "/home/x/radio"
                                     << "/home/x/radio";
    QTest::newRow("Desktop") << "/home/x/Desktop"
                             << "/home/x/Documents";
    QTest::newRow("Desktop trailing separator") << "/home/x/Desktop/"
                                                << "/home/x/Documents";
    QTest::newRow("Desktop not last") << "/home/x/Desktop/radio"
                                      << "/home/x/Desktop/radio";
    QTest::newRow("MyDesktop") << "/home/x/MyDesktop"
                               << "/home/x/MyDesktop";
    QTest::newRow("lower case") << "/home/x/desktop"
                                << "/home/x/desktop";
    QTest::newRow("Desktop longer") << "/home/x/Desktops"
                                    << "/home/x/Desktops";
    QTest::newRow("Desktop under root") << "/Desktop"
                                        << "/Documents";
    QTest::newRow("bare Desktop") << "Desktop"
                                  << "Documents";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("only separators") << "//"
                                     << "//";
    QTest::newRow("empty") << ""
                           << "";
#ifdef Q_OS_WIN
    QTest::newRow("Windows Desktop") << "C:\\Users\\x\\Desktop"
                                     << "C:\\Users\\x\\Documents";
    QTest::newRow("Windows trailing") << "C:\\Users\\x\\Desktop\\"
                                      << "C:\\Users\\x\\Documents";
    QTest::newRow("Windows MyDesktop") << "C:\\MyDesktop"
                                       << "C:\\MyDesktop";
    QTest::newRow("Windows root") << "C:\\"
                                  << "C:\\";
#endif
}

void TestSettingsFile::preferredDir()
{
    QFETCH(QString, workingDir);
    QFETCH(QString, expected);
    QCOMPARE(PreferredDirFor(workingDir), expected);
}

void TestSettingsFile::filePath_data()
{
    QTest::addColumn<QString>("preferredDir");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "Quillmere.ini";
    QTest::newRow("folder") << "/home/x/Documents"
                            << "/home/x/Documents/Quillmere.ini";
    QTest::newRow("root") << "/"
                          << "/Quillmere.ini";
}

void TestSettingsFile::filePath()
{
    QFETCH(QString, preferredDir);
    QFETCH(QString, expected);
    QCOMPARE(SettingsFilePath(preferredDir), expected);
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
    TestSettingsFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settingsfile.moc"
