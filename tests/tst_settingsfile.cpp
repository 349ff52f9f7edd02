// The settings file's reading, writing and place, as every system sees them; the cases
// that need POSIX (FIFOs, read-only folders, another user) are in tst_settingsfile_unix.

#include "support/SettingsFileBytes.h"
#include "util/SettingsFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Checks the settings code at the level of bytes and paths: how five values are written, how old
// or odd files are read back, and which folder and file name are chosen. The tests that use the
// disk work in a fresh temporary folder, which init() makes before every test function and again
// before every data row. Most tests are table driven: a function ending in _data fills named
// columns, and its partner fetches them by the same names and types. Those tables are built before
// init() runs for their rows, so they hold only bytes or relative names, and the partner joins
// them to the folder.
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
    void longLinesAreCutOneByOne_data();
    void longLinesAreCutOneByOne();
    void lineBreaksInValuesAreDropped();
    void writeFailureKeepsOldFile_data();
    void writeFailureKeepsOldFile();
    void preferredDir_data();
    void preferredDir();
    void filePath_data();
    void filePath();

private:
    // Owned through a pointer because a QTemporaryDir cannot be copied: assigning a new one
    // destroys the last, which removes its folder and all that a test left there.
    std::unique_ptr<QTemporaryDir> dir;
    // Only a name after init(): no file exists there until a test writes one.
    QString path;
};

// A failed check here stops the test that would follow, so no test runs with an unusable folder.
void TestSettingsFile::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    path = dir->filePath(QStringLiteral("Quillmere.ini"));
}

// Writer and reader are checked against each other here, so a mistake that both share would cancel
// out. The exact bytes are pinned down separately in writesUtf8WithCrLf() and read().
void TestSettingsFile::roundTrip()
{
    // Non-numbers and characters outside any single-byte code page must survive as they are.
    const SettingsValues written{QStringLiteral("VE3/K1ABC/M"), QStringLiteral("192.168.1.20"),
                                 QStringLiteral("abc"), QStringLiteral(""),
                                 QStringLiteral("\u00e9\u20ac\u65e5 x")};
    QString error;
    QVERIFY2(WriteSettingsFile(path, written, &error), qPrintable(error));

    // Filled beforehand so that a field the read leaves alone still says "stale" and fails the
    // comparison.
    SettingsValues read{QStringLiteral("stale"), QStringLiteral("stale"), QStringLiteral("stale"),
                        QStringLiteral("stale"), QStringLiteral("stale")};
    QVERIFY(ReadSettingsFile(path, read));
    QCOMPARE(Fields(read), Fields(written));

    // The temporary file was renamed into place, not left beside it.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Quillmere.ini")});
}

// Compares raw bytes without going through the reader. Every value ends in CR LF, the last one
// too, no byte-order mark comes first, and U+00E9 becomes the two bytes C3 A9.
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
    // A null QString compares equal to an empty one, so this stands both for an empty line and for
    // a line the file does not have.
    const QString e;
    // An empty file is a successful read of five empty values, not a failure: read() requires true
    // for every row.
    QTest::newRow("empty file") << QByteArray() << QStringList{e, e, e, e, e};
    // Values are told apart by position alone, so a short file fills the first fields and empties
    // the rest.
    QTest::newRow("only two lines")
        << QByteArray("K1ABC\r\n1234\r\n")
        << QStringList{QStringLiteral("K1ABC"), QStringLiteral("1234"), e, e, e};
    QTest::newRow("last line unended")
        << QByteArray("A\r\nB\r\nC\r\nD\r\nE")
        << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                       QStringLiteral("D"), QStringLiteral("E")};
    QTest::newRow("LF ends") << QByteArray("A\nB\nC\nD\nE\n")
                             << QStringList{QStringLiteral("A"), QStringLiteral("B"),
                                            QStringLiteral("C"), QStringLiteral("D"),
                                            QStringLiteral("E")};
    QTest::newRow("CR ends") << QByteArray("A\rB\rC\rD\rE\r")
                             << QStringList{QStringLiteral("A"), QStringLiteral("B"),
                                            QStringLiteral("C"), QStringLiteral("D"),
                                            QStringLiteral("E")};
    // CR LF counts as one break, a lone CR or LF as one each. So A ends at CR LF, the next LF ends
    // an empty second line, C ends at its CR, and the last CR LF ends an empty fourth.
    QTest::newRow("mixed ends, empty lines")
        << QByteArray("A\r\n\nC\r\r\n")
        << QStringList{QStringLiteral("A"), e, QStringLiteral("C"), e, e};
    QTest::newRow("lines past the fifth ignored")
        << QByteArray("A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n")
        << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                       QStringLiteral("D"), QStringLiteral("E")};
    // Reading neither trims nor checks: the spaces around the call sign stay, and 9999999999, too
    // large for a 32-bit integer, comes back as text.
    QTest::newRow("not numbers kept as typed")
        << QByteArray(" K1ABC \r\nx\r\n-5\r\n$1F\r\n9999999999\r\n")
        << QStringList{QStringLiteral(" K1ABC "), QStringLiteral("x"), QStringLiteral("-5"),
                       QStringLiteral("$1F"), QStringLiteral("9999999999")};
    QTest::newRow("UTF-8") << QByteArray("F\xC3\xA9\r\n\xE2\x82\xAC\r\n")
                           << QStringList{QStringLiteral("F\u00e9"), QStringLiteral("\u20ac"), e, e,
                                          e};
    // The mark must not become part of the first value, where it would be an invisible character
    // before K1ABC.
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBFK1ABC\r\n\xC3\xA9\r\n")
        << QStringList{QStringLiteral("K1ABC"), QStringLiteral("\u00e9"), e, e, e};
    // Only the file's first three bytes can be its byte-order mark; later, U+FEFF is a value's.
    QTest::newRow("UTF-8, BOM at a line's start")
        << QByteArray("\xEF\xBB\xBF"
                      "A\r\n\xEF\xBB\xBF\xEF\xBB\xBF\r\n")
        << QStringList{QStringLiteral("A"), QStringLiteral("\ufeff\ufeff"), e, e, e};
    // E9 opens a three-byte sequence in UTF-8, but a CR follows it, so the file cannot be UTF-8
    // and each byte is taken as one character.
    QTest::newRow("Windows-1252") << QByteArray("F\xE9\r\n\x80\r\n")
                                  << QStringList{QStringLiteral("F\u00e9"),
                                                 QStringLiteral("\u20ac"), e, e, e};
    // One stray byte makes the whole file Windows-1252, even where other parts look like UTF-8.
    QTest::newRow("Windows-1252 resembling UTF-8")
        << QByteArray("\xC3\xA9\r\n\xE9\r\n")
        << QStringList{QStringLiteral("\u00c3\u00a9"), QStringLiteral("\u00e9"), e, e, e};
    // The second line holds the five bytes to which Windows-1252 gives no character. They come
    // through as the code points of the same number, 81 as U+0081, so no byte is lost or replaced.
    QTest::newRow("Windows-1252 high table")
        << QByteArray("\x82\x8A\x8C\x99\x9F\r\n\x81\x8D\x8F\x90\x9D\r\n\xA0\xFF\r\n")
        << QStringList{QStringLiteral("\u201a\u0160\u0152\u2122\u0178"),
                       QStringLiteral("\u0081\u008d\u008f\u0090\u009d"),
                       QStringLiteral("\u00a0\u00ff"), e, e};
    // An overlong form or an encoded surrogate is not valid UTF-8.
    QTest::newRow("overlong UTF-8 is Windows-1252")
        << QByteArray("\xC0\xAF\r\n") << QStringList{QStringLiteral("\u00c0\u00af"), e, e, e, e};
    // Decoded loosely, these three bytes would give U+D800, half of a surrogate pair. Refused as
    // UTF-8, they become three separate characters.
    QTest::newRow("encoded surrogate is Windows-1252")
        << QByteArray("\xED\xA0\x80\r\n")
        << QStringList{QStringLiteral("\u00ed\u00a0\u20ac"), e, e, e, e};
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

// init() makes only the folder, so the first call finds nothing at the path. The second gets a
// path that exists but is a folder, so existing is not enough.
void TestSettingsFile::readFailsWhenNotAFile()
{
    SettingsValues values;
    QVERIFY(!ReadSettingsFile(path, values)); // missing
    QVERIFY(!ReadSettingsFile(dir->path(), values));
}

void TestSettingsFile::longLinesAreCutOneByOne_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    // What the reader reports through its third argument: false once any of the five values has
    // been cut.
    QTest::addColumn<bool>("whole");
    const QString e;
    // Lengths are built from the reader's own limit, so the rows stay at its edge if it changes.
    // The limit counts bytes, not characters, as the last row shows.
    const qsizetype max = MaxSettingsLineSize;
    // Still whole: the megabyte is a sixth line, which is ignored anyway, so none of the five
    // values lost anything.
    QTest::newRow("five lines, then a megabyte")
        << QByteArray("A\r\nB\r\nC\r\nD\r\nE\r\n") + QByteArray(1 << 20, 'x')
        << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                       QStringLiteral("D"), QStringLiteral("E")}
        << true;
    QTest::newRow("one endless line")
        << QByteArray(max + 100, 'A') << QStringList{QString(max, QLatin1Char('A')), e, e, e, e}
        << false;
    // The line end does not count towards the limit: max bytes followed by CR LF are kept in full,
    // and B is still the second line.
    QTest::newRow("a line just fits")
        << QByteArray(max, 'A') + "\r\nB\r\n"
        << QStringList{QString(max, QLatin1Char('A')), QStringLiteral("B"), e, e, e} << true;
    // The first line was once read up to a limit for the whole file: the other four lost.
    QTest::newRow("long first line, the rest kept")
        << QByteArray(1 << 20, 'A') + "\r\n192.168.1.20\r\n30\r\n15\r\n24\r\n"
        << QStringList{QString(max, QLatin1Char('A')), QStringLiteral("192.168.1.20"),
                       QStringLiteral("30"), QStringLiteral("15"), QStringLiteral("24")}
        << false;
    // After the cut the reader must skip to the line's end. If it went on from where it stopped,
    // the remaining 2 * max bytes of B would land in the third field in place of 30.
    QTest::newRow("long middle line, LF ends")
        << QByteArray("K1ABC\n") + QByteArray(3 * max, 'B') + "\n30\n15\n24\n"
        << QStringList{QStringLiteral("K1ABC"), QString(max, QLatin1Char('B')),
                       QStringLiteral("30"), QStringLiteral("15"), QStringLiteral("24")}
        << false;
    // The smallest overrun, one byte, with a lone CR as the break to be found after the skipped
    // part.
    QTest::newRow("long line ended by CR")
        << QByteArray("K1ABC\r") + QByteArray(max + 1, 'B') + "\r30\r15\r24"
        << QStringList{QStringLiteral("K1ABC"), QString(max, QLatin1Char('B')),
                       QStringLiteral("30"), QStringLiteral("15"), QStringLiteral("24")}
        << false;
    // The cut falls inside a two-byte character: the file is still read as UTF-8.
    const qsizetype whole = (max - 1) / 2;
    // The leading A takes one byte, so (max - 1) / 2 two-byte characters fit after it. Were max
    // 10, four would fit in 9 bytes, and the tenth byte, half of the fifth character, would have
    // to go. The loop adds ten more to run past the limit.
    QByteArray utf8("K1ABC\r\nA");
    for (qsizetype k = 0; k < whole + 10; ++k)
        utf8 += "\xC3\xA9";
    utf8 += "\r\n30\r\n";
    // If the half character left by the cut counted as invalid UTF-8, the whole file would turn
    // into Windows-1252 and each U+00E9 would come out as two characters.
    QTest::newRow("cut inside a character")
        << utf8
        << QStringList{QStringLiteral("K1ABC"), QStringLiteral("A") + QString(whole, QChar(0xE9)),
                       QStringLiteral("30"), e, e}
        << false;
}

void TestSettingsFile::longLinesAreCutOneByOne()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(bool, whole);
    QVERIFY(WriteBytes(path, bytes));
    SettingsValues values;
    // Starts as the opposite of what is expected, so a read that never sets it fails the last
    // comparison.
    bool readWhole = !whole;
    QVERIFY(ReadSettingsFile(path, values, &readWhole));
    QCOMPARE(Fields(values), expected);
    QCOMPARE(readWhole, whole);
}

void TestSettingsFile::lineBreaksInValuesAreDropped()
{
    // A pasted line break once made the whole save fail: every value was lost.
    QVERIFY(WriteBytes(path, kOldBytes));
    // Breaks are removed, not turned into spaces: "1\r\n\r\n5" becomes 15. A break left inside a
    // value would start a new line in the file and push every later value into the wrong field.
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
    // The folder is not created for the caller: the write fails, and the comparison of listings
    // would show a new folder.
    QTest::newRow("missing folder")
        << QStringLiteral("missing/Quillmere.ini") << QStringLiteral("K1ABC");
    // The test makes this folder itself before it tries the write.
    QTest::newRow("target is a folder") << QStringLiteral("folder") << QStringLiteral("K1ABC");
}

void TestSettingsFile::writeFailureKeepsOldFile()
{
    QFETCH(QString, target);
    QFETCH(QString, callSign);
    QVERIFY(WriteBytes(path, kOldBytes));
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder")));
    // Taken after the old file and the folder are made and before the write. Hidden entries are
    // included so that a temporary file left behind by the failed write shows up.
    const QStringList before = QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden);

    const SettingsValues values{callSign, QStringLiteral("1"), QStringLiteral("2"),
                                QStringLiteral("3"), QStringLiteral("4")};
    QString error;
    QVERIFY(!WriteSettingsFile(dir->filePath(target), values, &error));
    QVERIFY(!error.isEmpty());

    // For the rows whose target is another path, this shows that the failure did no harm to the
    // neighbouring settings file.
    QCOMPARE(ReadBytes(path), kOldBytes);
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// The rule in these rows: if the last part of the path is exactly "Desktop", it is replaced by
// "Documents", and any other path comes back unchanged. Only the text is compared; the test
// creates none of these folders.
void TestSettingsFile::preferredDir_data()
{
    QTest::addColumn<QString>("workingDir");
    QTest::addColumn<QString>("expected");
    // Plain literals are enough here, since Qt Test stores a const char pointer as a QString, the
    // type of the columns.
    QTest::newRow("ordinary folder") << "/home/x/radio"
                                     << "/home/x/radio";
    QTest::newRow("Desktop") << "/home/x/Desktop"
                             << "/home/x/Documents";
    // The trailing separator must not hide the last part, and it is not carried over into the
    // result.
    QTest::newRow("Desktop trailing separator") << "/home/x/Desktop/"
                                                << "/home/x/Documents";
    QTest::newRow("Desktop not last") << "/home/x/Desktop/radio"
                                      << "/home/x/Desktop/radio";
    QTest::newRow("MyDesktop") << "/home/x/MyDesktop"
                               << "/home/x/MyDesktop";
    // Case matters on every system, as this row is outside the Windows block below.
    QTest::newRow("lower case") << "/home/x/desktop"
                                << "/home/x/desktop";
    QTest::newRow("Desktop longer") << "/home/x/Desktops"
                                    << "/home/x/Desktops";
    // The parent is the root itself, so its slash must survive: "/Documents", not "Documents".
    QTest::newRow("Desktop under root") << "/Desktop"
                                        << "/Documents";
    QTest::newRow("bare Desktop") << "Desktop"
                                  << "Documents";
    // Ignoring trailing separators must not shorten a path made of nothing else: "/" and "//" both
    // come back as given.
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("only separators") << "//"
                                     << "//";
    QTest::newRow("empty") << ""
                           << "";
#ifdef Q_OS_WIN
    // These rows are for Windows only because elsewhere a backslash is an ordinary character in a
    // file name, not a separator.
    QTest::newRow("Windows Desktop") << "C:\\Users\\x\\Desktop"
                                     << "C:\\Users\\x\\Documents";
    QTest::newRow("Windows trailing") << "C:\\Users\\x\\Desktop\\"
                                      << "C:\\Users\\x\\Documents";
    QTest::newRow("Windows MyDesktop") << "C:\\MyDesktop"
                                       << "C:\\MyDesktop";
    // The backslash has to stay, since "C:" alone means the current folder of that drive, not its
    // root.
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
    // With no folder the result is the bare, relative name. A separator put in front of it would
    // point to the root folder instead.
    QTest::newRow("empty") << ""
                           << "Quillmere.ini";
    QTest::newRow("folder") << "/home/x/Documents"
                            << "/home/x/Documents/Quillmere.ini";
    // The root already ends in a separator, so no second one is added: "/Quillmere.ini", not
    // "//Quillmere.ini".
    QTest::newRow("root") << "/"
                          << "/Quillmere.ini";
}

void TestSettingsFile::filePath()
{
    QFETCH(QString, preferredDir);
    QFETCH(QString, expected);
    QCOMPARE(SettingsFilePath(preferredDir), expected);
}

// Runs with a QCoreApplication and so needs no display. The .moc file is included after it because
// a class with Q_OBJECT in a .cpp file needs its generated code in the same translation unit.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
