// The tuner's result read during a run: every stop's SWR from the radio's meter, in the
// log, in the report kept on disk and in the window that shows it; whatever the meter
// sends, nothing of it reaches the log and Escape still works.

#include "app/report/ReportWindow.h"
#include "support/TrainingRun.h"
#include "training/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

namespace {

// 30 m, two stops (10.110 and 10.130 MHz), with a tuner that settles within the carrier.
k4sim::Options tunerRadio()
{
    k4sim::Options options = radioWith(20, 10, false);
    options.tunerSettleMs = 100;
    options.meterMinMs = 20;
    options.meterMaxMs = 40;
    return options;
}

QList<StopResult> results(const SwrReport &report)
{
    QList<StopResult> list;
    for (const StopRecord &stop : report.stops)
        list << stop.result;
    return list;
}

// The meaning the log gave the line holding `text`; -1 when there is none.
int logColorOf(TForm1 *form, const QString &text)
{
    for (QTextBlock block = form->RichEdit1->document()->begin(); block.isValid();
         block = block.next()) {
        if (block.text().contains(text))
            return block.begin().fragment().charFormat().property(TForm1::LogColorProperty).toInt();
    }
    return -1;
}

bool logShowsMeterFrames(const QString &log)
{
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("TM")) && !line.contains(QLatin1String("\tTM")))
            return true;
    }
    return false;
}

} // namespace

class SwrRunTest : public QObject
{
    Q_OBJECT
private slots:
    void segmentNeverMatchedIsHighSwr();
    void radioWithoutMeterGivesNoReading();
    void badFramesAndAFloodNeitherLogNorHoldEscape();
    void menuShowsTheLastReport();
    void quitWorksFromTheReportLeftOpen();
    void damagedReportIsNamedOnce();
};

void SwrRunTest::segmentNeverMatchedIsHighSwr()
{
    k4sim::Options options = tunerRadio();
    options.neverMatchKHz = {10130};
    Run run(options);
    QVERIFY(run.connectAndForget());
    run.check({5});
    // The first stop is recorded while its carrier is still keyed, but its file waits for
    // the stop-transmit line: a slow disk must not hold the carrier on.
    QFile::remove(run.form()->ReportPath);
    bool checkedAtUnkey = false;
    WhenLogShows(run.form(), "End transmit.\tTU0;", [&] {
        checkedAtUnkey = true;
        QCOMPARE(run.form()->LastReport.stops.at(0).result, StopResult::Matched);
        const SwrReportLoad onDisk = LoadSwrReport(run.form()->ReportPath);
        QVERIFY(!onDisk.loaded || onDisk.report.stops.at(0).result != StopResult::Matched);
    });
    run.form()->TuneBtnClick(run.form()->TuneBtn);
    QVERIFY(checkedAtUnkey);

    const SwrReport &report = run.form()->LastReport;
    QCOMPARE(results(report), (QList<StopResult>{StopResult::Matched, StopResult::HighSwr}));
    QCOMPARE(report.stops.at(1).lastSwrTenths, 32);
    QCOMPARE(report.ToRetrain(), QList<int>{1});
    QCOMPARE(logColorOf(run.form(), "SWR 3.2:1 at 10.130 MHz (high SWR)."), int(LogColor::Notice));
    QCOMPARE(logColorOf(run.form(), "at 10.110 MHz (matched)."), int(LogColor::Description));
    QVERIFY(!logShowsMeterFrames(run.w.log()));

    // Kept on disk, and shown when the run is over.
    const SwrReportLoad saved = LoadSwrReport(run.form()->ReportPath);
    QVERIFY(saved.loaded);
    QCOMPARE(results(saved.report), results(report));
    QVERIFY(run.form()->ReportForm && run.form()->ReportForm->isVisible());
    QCOMPARE(run.form()->ReportForm->Table->model()->rowCount(), 2);

    QVERIFY(run.closeLinkAndSettle());
    const QStringList wire = run.wire();
    QVERIFY(wire.indexOf("TM1;") < wire.indexOf("FA10110;LK1;"));
    QVERIFY(wire.indexOf("TM0;") > wire.lastIndexOf("LK0;"));
}

void SwrRunTest::radioWithoutMeterGivesNoReading()
{
    k4sim::Options options = tunerRadio();
    options.noMeter = true;
    Run run(options);
    QVERIFY(run.connectAndForget());
    run.check({5});
    run.form()->TuneBtnClick(run.form()->TuneBtn);

    QVERIFY(run.w.log().contains("DONE."));
    QCOMPARE(results(run.form()->LastReport),
             (QList<StopResult>{StopResult::NoReading, StopResult::NoReading}));
    QCOMPARE(logColorOf(run.form(), "No SWR reading at 10.130 MHz"), int(LogColor::Notice));
}

void SwrRunTest::badFramesAndAFloodNeitherLogNorHoldEscape()
{
    for (bool bad : {true, false}) {
        k4sim::Options options = tunerRadio();
        options.badMeterFrames = bad;
        options.meterMinMs = options.meterMaxMs = 1; // a flood
        Run run(options);
        QVERIFY(run.connectAndForget());
        run.check({5});
        bool abortedAtOnce = false;
        WhenLogShows(run.form(), "Training tuner...", [&] {
            QTRY_VERIFY_WITH_TIMEOUT(run.w.radio.isTransmitting(), 30000);
            QTest::qWait(200); // frames pile up
            QTest::keyClick(run.form()->RichEdit1, Qt::Key_Escape);
            abortedAtOnce = run.w.log().contains("PROCESS TERMINATED.");
        });
        run.form()->TuneBtnClick(run.form()->TuneBtn);

        QVERIFY(abortedAtOnce);
        QVERIFY(!logShowsMeterFrames(run.w.log()));
        // The carrier the abort cut counts as skipped; the stop after it was not reached.
        QCOMPARE(results(run.form()->LastReport),
                 (QList<StopResult>{StopResult::Skipped, StopResult::NotReached}));
        QCOMPARE(run.form()->LastReport.stops.at(0).HasReading(), !bad);
        QVERIFY(run.closeLinkAndSettle());
        QVERIFY(run.wire().contains("TM0;"));
        QVERIFY(!run.w.radio.isTransmitting());
    }
}

void SwrRunTest::menuShowsTheLastReport()
{
    WindowUnderTest w;
    TForm1 *form = w.form.get();
    form->LastReport = SwrReport::Planned({5}, 20);
    int rowsShown = -1;
    QTimer::singleShot(0, form, [&] {
        QTRY_VERIFY(form->ReportForm && form->ReportForm->isVisible());
        rowsShown = form->ReportForm->Table->model()->rowCount();
        form->ReportForm->Button1->click();
    });
    form->SwrReport1->trigger();
    QCOMPARE(rowsShown, 2);
    QVERIFY(!form->ReportForm->isVisible());
}

void SwrRunTest::quitWorksFromTheReportLeftOpen()
{
    // The report window comes up over the main window when a run ends, and is what the
    // operator has in front of them: Ctrl+Q must not need the main window first.
    Run run;
    TForm1 *form = run.form();
    form->st.TestMode = true;
    SetDelayDivisorForTests(1); // the dry run's own shortening is enough
    run.check({5});
    form->TuneBtnClick(form->TuneBtn);
    QVERIFY(form->ReportForm && form->ReportForm->isVisible());
    form->ReportForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form->ReportForm));
    QTest::keyClick(form->ReportForm, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!form->isVisible());
}

void SwrRunTest::damagedReportIsNamedOnce()
{
    DialogRecorder dialogs;
    WindowUnderTest w;
    QFile file(w.form->ReportPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ not a report");
    file.close();
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    // Named as the operator's system writes paths (backslashes on Windows).
    QCOMPARE(w.log().count(QDir::toNativeSeparators(w.form->ReportPath)), 1);
    QVERIFY(w.form->LastReport.stops.isEmpty());
    QVERIFY(QFile::remove(w.form->ReportPath));
}

QTEST_MAIN(SwrRunTest)
#include "tst_swrrun.moc"
