// What a run learnt about the tuner: each stop's result against the threshold, the stops a
// retrain visits, the CSV export in any locale, the report kept between program runs and
// the threshold's own file.

#include "support/SwrReports.h"
#include "training/BandPlan.h"
#include "training/ReportCsv.h"
#include "training/ReportFile.h"
#include "training/ReportWriter.h"
#include "training/SwrReport.h"
#include "training/SwrThreshold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// True only if every byte was accepted. The file is closed when the function returns, so callers
// can read it back at once. Without the Text flag, line endings are written exactly as given.
bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty one give the same result, an empty array.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// SWR values are whole tenths throughout: 20 stands for 2.0:1. Tests that need files make their
// own temporary folder, so none depends on what another left behind.
class TestSwrReport : public QObject
{
    Q_OBJECT
private slots:
    void classify_data();
    void classify();
    void plannedRecordedAndRetrained();
    void csvHasDotsInAGermanLocale();
    void fileRoundTrip();
    void writerKeepsTheNewestAndTellsFailures();
    void filesNotLoaded_data();
    void filesNotLoaded();
    void threshold_data();
    void threshold();
    void thresholdFile();
};

void TestSwrReport::classify_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<bool>("skipped");
    QTest::addColumn<int>("result");
    QTest::newRow("below") << 10 << 13 << 12 << false << int(StopResult::Matched);
    // The threshold itself still counts as matched; 21 in the next row is the first value above
    // it.
    QTest::newRow("at the threshold") << 10 << 20 << 12 << false << int(StopResult::Matched);
    QTest::newRow("just above") << 10 << 21 << 21 << false << int(StopResult::HighSwr);
    // The last reading decides, not the lowest: 1.1:1 on the way does not help a stop that ends at
    // 3.5:1.
    QTest::newRow("low once, high at the end")
        << 10 << 35 << 11 << false << int(StopResult::HighSwr);
    QTest::newRow("no reading") << 0 << 0 << 0 << false << int(StopResult::NoReading);
    // A skip outranks the readings, even ones that would count as matched.
    QTest::newRow("skipped though matched") << 3 << 13 << 13 << true << int(StopResult::Skipped);
    QTest::newRow("skipped unread") << 0 << 0 << 0 << true << int(StopResult::Skipped);
}

void TestSwrReport::classify()
{
    QFETCH(int, count);
    QFETCH(int, last);
    QFETCH(int, lowest);
    QFETCH(bool, skipped);
    QFETCH(int, result);
    // The threshold of 20 and the final argument of 30 are the same for each row; only the columns
    // vary. Results are compared as int, so the enum needs no registration with Qt's meta-type
    // system.
    QCOMPARE(int(Classify(Readings(count, last, lowest, 30), 20, skipped)), result);
}

void TestSwrReport::plannedRecordedAndRetrained()
{
    SwrReport report = SmallSwrReport();
    QCOMPARE(report.stops.size(), 7);
    QCOMPARE(report.stops.first().hz, 5332000); // the rows in the run's order
    // The lookup takes band row and frequency together. The two 30m stops follow the five 60m
    // ones, so the last has index 6; a frequency that is no stop gives -1.
    QCOMPARE(report.IndexOf(5, 10130000), 6);
    QCOMPARE(report.IndexOf(5, 10120000), -1);

    QList<StopResult> results;
    for (const StopRecord &stop : report.stops)
        results.append(stop.result);
    QCOMPARE(results,
             (QList<StopResult>{StopResult::Matched, StopResult::HighSwr, StopResult::Skipped,
                                StopResult::NotReached, StopResult::NotReached, StopResult::Matched,
                                StopResult::HighSwr}));
    // Whatever is not matched is visited again, whether high, skipped or not reached. Only indexes
    // 0 and 5 are left out, and the run's order is kept.
    QCOMPARE(report.ToRetrain(), (QList<int>{1, 2, 3, 4, 6}));

    // A retrain visits a stop again and its row says what it showed then.
    report.Record(6, Readings(30, 14, 14, 30), PowerScale::Watts, false);
    // Empty readings without the skipped flag turn the row from Skipped into NoReading: a record
    // replaces the row and does not merge with it.
    report.Record(2, StopReadings(), PowerScale::Watts, false);
    QCOMPARE(report.stops[6].result, StopResult::Matched);
    QCOMPARE(report.stops[2].result, StopResult::NoReading);
    QCOMPARE(report.stops[2].lastSwrTenths, 0); // the skipped carrier's reading is gone
    // Stop 6 now ends at 1.4:1 and leaves the list. Stop 2 stays, since a stop without a reading
    // is not matched.
    QCOMPARE(report.ToRetrain(), (QList<int>{1, 2, 3, 4}));

    // The log line, with its numbers as the log shows them: one decimal separator.
    QCOMPARE(StopSummary(report.stops[5], QLocale::c()),
             QStringLiteral("SWR 1.3:1 at 10.110 MHz (matched)."));
    // The locale changes both numbers in the line, the ratio and the frequency. Frequencies keep
    // five significant digits: four decimals at 5 MHz, three at 10 MHz.
    QCOMPARE(StopSummary(report.stops[0], QLocale(QLocale::German)),
             QStringLiteral("SWR 2,0:1 at 5,3320 MHz (matched)."));
    QCOMPARE(StopSummary(report.stops[2], QLocale::c()),
             QStringLiteral("No SWR reading at 5.3585 MHz."));
}

void TestSwrReport::csvHasDotsInAGermanLocale()
{
    const QLocale before;
    // German writes a decimal comma, which would split a CSV field in two if the export followed
    // the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray csv = ReportCsv(SmallSwrReport());
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the German default to the tests that follow.
    QLocale::setDefault(before);
    // Stops that were not reached have empty cells for SWR and power, not zeros, so they cannot be
    // taken for measurements; only their reading count is 0. Every line ends in CRLF, the last one
    // included.
    QCOMPARE(csv, QByteArray("band,frequency_mhz,result,last_swr,lowest_swr,forward_power_w,"
                             "readings\r\n"
                             "60m,5.3320,matched,2.0,1.1,9.5,9\r\n"
                             "60m,5.3480,high SWR,10.5,9.0,30,12\r\n"
                             "60m,5.3585,skipped,4.0,3.8,30,2\r\n"
                             "60m,5.3730,not reached,,,,0\r\n"
                             "60m,5.4050,not reached,,,,0\r\n"
                             "30m,10.110,matched,1.3,1.2,30,57\r\n"
                             "30m,10.130,high SWR,2.1,1.9,29,40\r\n"));
}

void TestSwrReport::fileRoundTrip()
{
    QTemporaryDir dir;
    // The folder is made where it is missing, as on a first start.
    const QString path = dir.filePath(QStringLiteral("config/Quillmere/LastSwrReport.json"));
    SwrReport report = SmallSwrReport();
    // The ways a carrier can end early are kept apart.
    report.Record(1, StopReadings(), PowerScale::Watts, StopResult::Refused);
    // The last argument names the ending itself here, in place of the skipped flag passed in the
    // other tests.
    report.Record(3, StopReadings(), PowerScale::Watts, StopResult::Stopped);
    // A carrier that timed out can still have readings; they must survive the round trip together
    // with the result.
    report.Record(4, Readings(3, 25, 25, 30), PowerScale::Watts, StopResult::TimedOut);
    QString error;
    QVERIFY2(SaveSwrReport(path, report, &error), qPrintable(error));
    // The loader refuses files that are too large, so a report saved beyond this bound could not
    // be read back.
    QVERIFY(ReadBytes(path).size() < MaxReportFileSize);

    const SwrReportLoad load = LoadSwrReport(path);
    QVERIFY2(load.loaded, qPrintable(load.problem));
    QVERIFY(load.problem.isEmpty());
    QCOMPARE(load.report.started, report.started);
    QCOMPARE(load.report.thresholdTenths, 20);
    QCOMPARE(load.report.stops.size(), report.stops.size());
    // Each field is compared on its own, so a failure points to the one that was lost. The scale
    // matters as much as the raw power, which cannot be turned into watts without it.
    for (int k = 0; k < report.stops.size(); ++k) {
        const StopRecord &a = report.stops[k];
        const StopRecord &b = load.report.stops[k];
        QCOMPARE(b.row, a.row);
        QCOMPARE(b.hz, a.hz);
        QCOMPARE(b.result, a.result);
        QCOMPARE(b.lastSwrTenths, a.lastSwrTenths);
        QCOMPARE(b.lowestSwrTenths, a.lowestSwrTenths);
        QCOMPARE(b.forwardRaw, a.forwardRaw);
        QCOMPARE(b.scale, a.scale);
        QCOMPARE(b.readings, a.readings);
    }

    // All eleven bands fit well inside the bound.
    QList<int> all;
    for (int row = 1; row <= BandCount; ++row)
        all.append(row);
    SwrReport full = SwrReport::Planned(all, 20);
    // Wide values at every stop make the file long: 999 is 99.9:1, the highest SWR a report may
    // hold. Even so it must stay below half the bound.
    for (int k = 0; k < full.stops.size(); ++k)
        full.Record(k, Readings(100000, 999, 999, 999), PowerScale::TenthsOfWatt, false);
    QVERIFY(SaveSwrReport(path, full));
    QVERIFY(ReadBytes(path).size() < MaxReportFileSize / 2);
    QVERIFY(LoadSwrReport(path).loaded);
}

void TestSwrReport::writerKeepsTheNewestAndTellsFailures()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LastSwrReport.json"));
    // A regular file where the report's folder should be: that save cannot succeed.
    const QString blocked = dir.filePath(QStringLiteral("blocker/LastSwrReport.json"));
    QVERIFY(WriteBytes(dir.filePath(QStringLiteral("blocker")), "not a folder"));

    ReportWriter writer;
    // Attached before the first save, so that no failure goes uncounted.
    QSignalSpy failed(&writer, &ReportWriter::failed);
    SwrReport report = SmallSwrReport();
    // Several saves for one path in quick succession, each with one more stop changed. The writer
    // may drop reports in between, but not the last.
    for (int k = 0; k < report.stops.size(); ++k) {
        report.Record(k, Readings(3, 15 + k, 15, 30), PowerScale::Watts, false);
        writer.Save(path, report);
    }
    // A save for a different path must not push out the one that may still be waiting for the
    // first path.
    writer.Save(blocked, report);
    // Has to come before the file is read and the failures are counted, since saves may still be
    // pending until it returns.
    writer.Finish();
    // Told from Finish itself, once, naming the path; the run's thread does not wait for the
    // event loop to hear of it.
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(QDir::toNativeSeparators(blocked)));
    // Whatever was dropped on the way, the file holds the last report handed over for it.
    const SwrReportLoad load = LoadSwrReport(path);
    QVERIFY2(load.loaded, qPrintable(load.problem));
    QCOMPARE(load.report.stops.last().lastSwrTenths, report.stops.last().lastSwrTenths);
    // Lets anything still queued arrive: a second delivery of the same failure would raise the
    // count to 2.
    QCoreApplication::processEvents();
    QCOMPARE(failed.count(), 1);
}

void TestSwrReport::filesNotLoaded_data()
{
    // This folder is deleted when the function returns, so the rows carry the file's bytes and not
    // a path.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("good.json"));
    QVERIFY(SaveSwrReport(path, SmallSwrReport()));
    const QByteArray good = ReadBytes(path);
    // The rows below edit the JSON as plain text and so depend on its exact spacing. If the format
    // changed, a replacement would find nothing and leave a good report.
    QVERIFY(good.contains("\"hz\": 10130000"));
    // Works on a copy, so the rows do not affect each other. It replaces every occurrence: the
    // edit of "readings": 0, for instance, changes both stops that were not reached.
    const auto changed = [&good](const char *from, const char *to) {
        QByteArray bytes = good;
        return bytes.replace(from, to);
    };

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why"); // the log line's reason; "" when nothing is said
    QTest::newRow("cut short") << good.left(good.size() / 2)
                               << "it is damaged (cut short or garbled)";
    QTest::newRow("empty") << QByteArray() << "it is not a Quillmere SWR report";
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << "it is not a Quillmere SWR report";
    QTest::newRow("other JSON") << QByteArray("{\"geometry\": [1, 2]}")
                                << "it is not a Quillmere SWR report";
    QTest::newRow("a list") << QByteArray("[1, 2]") << "it is not a Quillmere SWR report";
    QTest::newRow("another version")
        << changed("\"version\": 1", "\"version\": 2") << "it was written by another version";
    // The frequency is well formed but no stop of its band, so the loader has to check it against
    // the band plan.
    QTest::newRow("not a stop") << changed("\"hz\": 10130000", "\"hz\": 10120000")
                                << "it is damaged (a stop that is not in the band plan)";
    QTest::newRow("unknown result") << changed("\"high SWR\"", "\"great\"")
                                    << "it is damaged (an unknown result or power scale)";
    // 1000 would be 100.0:1, one tenth above the highest value allowed.
    QTest::newRow("SWR out of range") << changed("\"lastSwr\": 21", "\"lastSwr\": 1000")
                                      << "it is damaged (a reading out of range)";
    // Tenths are whole numbers, so a fraction is refused and not rounded.
    QTest::newRow("fraction") << changed("\"lastSwr\": 21", "\"lastSwr\": 3.5")
                              << "it is damaged (a reading out of range)";
    // Four readings without any SWR contradict each other, though each value alone is in range.
    QTest::newRow("readings without SWR") << changed("\"readings\": 0", "\"readings\": 4")
                                          << "it is damaged (readings that do not fit together)";
    // Turns the second 30m stop into a copy of the first: each entry is valid by itself, only the
    // pair is wrong.
    QTest::newRow("stop twice") << changed("\"hz\": 10130000", "\"hz\": 10110000")
                                << "it is damaged (a stop listed twice)";
    QTest::newRow("threshold") << changed("\"threshold\": 20", "\"threshold\": 0")
                               << "it is damaged (no threshold)";
    // Trailing blanks leave the JSON valid, so the size alone is the reason to refuse it.
    QTest::newRow("oversized")
        << good + QByteArray(MaxReportFileSize, ' ')
        << QStringLiteral("it is larger than %1 KiB").arg(MaxReportFileSize / 1024);
    // These bytes are a marker for the test, which then writes no file at all. A missing report is
    // normal, so nothing is said about it.
    QTest::newRow("missing") << QByteArray("missing") << "";
}

void TestSwrReport::filesNotLoaded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LastSwrReport.json"));
    if (bytes != "missing")
        QVERIFY(WriteBytes(path, bytes));
    const SwrReportLoad load = LoadSwrReport(path);
    QVERIFY(!load.loaded);
    // A refused file yields no stops at all, not even those read before the damage.
    QVERIFY(load.report.stops.isEmpty());
    if (why.isEmpty()) {
        QVERIFY(load.problem.isEmpty());
        return;
    }
    // Both texts go into one arg call, so a %2 inside the path would not be taken for the
    // placeholder of the reason.
    QCOMPARE(load.problem, QStringLiteral("The last run's SWR report \"%1\" was not loaded: %2.")
                               .arg(QDir::toNativeSeparators(path), why));
}

void TestSwrReport::threshold_data()
{
    QTest::addColumn<QString>("text");
    // 0 stands for a refused text; it cannot be mistaken for a threshold, as the lowest valid one
    // is 10.
    QTest::addColumn<int>("tenths");
    QTest::newRow("default") << "2.0" << 20;
    QTest::newRow("whole") << "3" << 30;
    QTest::newRow("ratio") << "1.5:1" << 15;
    // Space around the number is ignored, including the line end that the threshold's file is
    // written with.
    QTest::newRow("line around") << " 1.8\r\n" << 18;
    QTest::newRow("lowest") << "1.0" << 10;
    QTest::newRow("highest") << "99.9" << 999;
    QTest::newRow("below 1") << "0.9" << 0;
    QTest::newRow("too high") << "100" << 0;
    // Only a dot is accepted as decimal separator, whatever the locale.
    QTest::newRow("comma") << "2,0" << 0;
    // A second decimal cannot be held in tenths, so the text is refused and not rounded.
    QTest::newRow("two decimals") << "1.55" << 0;
    QTest::newRow("dot alone") << "2." << 0;
    QTest::newRow("sign") << "+2" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("words") << "two" << 0;
}

void TestSwrReport::threshold()
{
    QFETCH(QString, text);
    QFETCH(int, tenths);
    QCOMPARE(ParseSwrThreshold(text), tenths);
}

void TestSwrReport::thresholdFile()
{
    QTemporaryDir dir;
    const QString path = SwrThresholdPath(dir.path());
    // The file lies directly in the folder passed in, and apart from Quillmere.ini.
    QCOMPARE(QFileInfo(path).dir(), QDir(dir.path()));
    QVERIFY(!path.endsWith(QLatin1String("Quillmere.ini")));

    // Without a file the default applies silently: found is false and there is no problem to
    // report.
    SwrThresholdRead read = ReadSwrThreshold(path);
    QVERIFY(!read.found);
    QCOMPARE(read.tenths, DefaultSwrThresholdTenths);
    QVERIFY(read.problem.isEmpty());

    QVERIFY(WriteSwrThreshold(path, 17));
    QCOMPARE(ReadBytes(path), QByteArray("1.7\r\n"));
    read = ReadSwrThreshold(path);
    QVERIFY(read.found && read.problem.isEmpty());
    QCOMPARE(read.tenths, 17);

    // A UTF-8 byte order mark and a bare line feed, as a text editor may leave them, are accepted.
    // The literal is split because the 2 would otherwise be read as another digit of the \xBF
    // escape.
    QVERIFY(WriteBytes(path, "\xEF\xBB\xBF"
                             "2.5\n"));
    QCOMPARE(ReadSwrThreshold(path).tenths, 25);

    // The second text would be a valid 1.5 once trimmed; it is refused for its length. Either way
    // the default is used, and the message names it.
    for (const QByteArray &bad : {QByteArray("abc"), "1.5" + QByteArray(100, ' ')}) {
        QVERIFY(WriteBytes(path, bad));
        read = ReadSwrThreshold(path);
        QCOMPARE(read.tenths, DefaultSwrThresholdTenths);
        QCOMPARE(read.problem,
                 QStringLiteral("The SWR threshold in \"%1\" is not a value from 1.0 to 99.9 "
                                "such as 2.0; 2.0:1 is used.")
                     .arg(QDir::toNativeSeparators(path)));
    }
}

// Provides a main with a QCoreApplication, so the tests have an event loop but need no display.
QTEST_GUILESS_MAIN(TestSwrReport)
#include "tst_swrreport.moc"
