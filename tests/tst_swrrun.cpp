// The tuner's result read during a run: every stop's SWR from the radio's meter, in the
// log, in the report kept on disk and in the window that shows it; whatever the meter
// sends, nothing of it reaches the log and Escape still works. "Train Unmatched Stops":
// the same run over only the stops that did not match, offered only while a run could
// start.

#include "app/report/ReportWindow.h"
#include "app/report/SwrPlot.h"
#include "support/SwrReports.h"
#include "support/TrainingRun.h"
#include "training/ReportCsv.h"
#include "training/ReportFile.h"
#include "training/TimeLeft.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

Q_DECLARE_METATYPE(SwrReport)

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
    for (QTextBlock block = form->Controls().RichEdit1->document()->begin(); block.isValid();
         block = block.next()) {
        if (block.text().contains(text))
            return block.begin().fragment().charFormat().property(TForm1::LogColorProperty).toInt();
    }
    return -1;
}

// 30 m with its first stop matched and its second (10.130 MHz) still to train.
SwrReport secondStopUnmatched()
{
    SwrReport report = SwrReport::Planned({5}, DefaultSwrThresholdTenths);
    report.Record(0, Readings(6, 13, 12, 30), PowerScale::Watts, false);
    return report;
}

// The report's rows as its CSV writes them, the header left out.
QStringList csvRows(const SwrReport &report)
{
    return QString::fromUtf8(ReportCsv(report)).split(QStringLiteral("\r\n")).mid(1);
}

// The seconds a "Time left: m:ss" label shows.
int secondsShown(const QLabel *label)
{
    const QStringList parts = label->text().section(QLatin1Char(' '), -1).split(QLatin1Char(':'));
    return parts.size() == 2 ? parts[0].toInt() * 60 + parts[1].toInt() : -1;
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
    void retrainVisitsOnlyTheUnmatchedStop();
    void retrainStepByStepAsksForItsOneStop();
    void retrainOfferedOnlyWhenARunCouldStart_data();
    void retrainOfferedOnlyWhenARunCouldStart();
    void retrainButtonFollowsTheRunAndTheLink();
    void abortDuringARetrainRestoresAsARunDoes_data();
    void abortDuringARetrainRestoresAsARunDoes();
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
    QFile::remove(run.form()->Training().ReportPath);
    bool checkedAtUnkey = false;
    WhenLogShows(run.form(), QStringLiteral("End transmit.\tTU0;"), [&] {
        checkedAtUnkey = true;
        QCOMPARE(run.form()->Training().LastReport.stops.at(0).result, StopResult::Matched);
        const SwrReportLoad onDisk = LoadSwrReport(run.form()->Training().ReportPath);
        QVERIFY(!onDisk.loaded || onDisk.report.stops.at(0).result != StopResult::Matched);
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    QVERIFY(checkedAtUnkey);

    const SwrReport &report = run.form()->Training().LastReport;
    QCOMPARE(results(report), (QList<StopResult>{StopResult::Matched, StopResult::HighSwr}));
    QCOMPARE(report.stops.at(1).lastSwrTenths, 32);
    QCOMPARE(report.ToRetrain(), QList<int>{1});
    QCOMPARE(logColorOf(run.form(), QStringLiteral("SWR 3.2:1 at 10.130 MHz (high SWR).")),
             int(LogColor::Notice));
    QCOMPARE(logColorOf(run.form(), QStringLiteral("at 10.110 MHz (matched).")),
             int(LogColor::Description));
    QVERIFY(!logShowsMeterFrames(run.w.log()));

    // Kept on disk, and shown when the run is over.
    const SwrReportLoad saved = LoadSwrReport(run.form()->Training().ReportPath);
    QVERIFY(saved.loaded);
    QCOMPARE(results(saved.report), results(report));
    QVERIFY(run.form()->ReportForm && run.form()->ReportForm->isVisible());
    QCOMPARE(run.form()->ReportForm->Table->model()->rowCount(), 2);

    QVERIFY(run.closeLinkAndSettle());
    const QStringList wire = run.wire();
    QVERIFY(wire.indexOf(QStringLiteral("TM1;")) < wire.indexOf(QStringLiteral("FA10110;LK1;")));
    QVERIFY(wire.indexOf(QStringLiteral("TM0;")) > wire.lastIndexOf(QStringLiteral("LK0;")));
}

void SwrRunTest::radioWithoutMeterGivesNoReading()
{
    k4sim::Options options = tunerRadio();
    options.noMeter = true;
    Run run(options);
    QVERIFY(run.connectAndForget());
    run.check({5});
    // A frame of the first carrier that arrives once it is over, as one sent just before the
    // radio took the stop-transmit line does: it belongs to no stop, least of all the next.
    WhenLogShows(run.form(), QStringLiteral("Sending ID."),
                 [&] { run.w.radio.send(QByteArrayLiteral("TM000000010011;")); });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    QVERIFY(run.w.log().contains(QStringLiteral("DONE.")));
    QCOMPARE(results(run.form()->Training().LastReport),
             (QList<StopResult>{StopResult::NoReading, StopResult::NoReading}));
    QCOMPARE(logColorOf(run.form(), QStringLiteral("No SWR reading at 10.130 MHz")),
             int(LogColor::Notice));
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
        WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
            QTRY_VERIFY_WITH_TIMEOUT(run.w.radio.isTransmitting(), 30000);
            QTest::qWait(200); // frames pile up
            QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape);
            abortedAtOnce = run.w.log().contains(QStringLiteral("PROCESS TERMINATED."));
        });
        run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
        QVERIFY(waitForRunEnd(run.form()));

        QVERIFY(abortedAtOnce);
        QVERIFY(!logShowsMeterFrames(run.w.log()));
        // The carrier the abort cut counts as stopped; the stop after it was not reached.
        QCOMPARE(results(run.form()->Training().LastReport),
                 (QList<StopResult>{StopResult::Stopped, StopResult::NotReached}));
        QCOMPARE(run.form()->Training().LastReport.stops.at(0).HasReading(), !bad);
        QVERIFY(run.closeLinkAndSettle());
        QVERIFY(run.wire().contains(QStringLiteral("TM0;")));
        QVERIFY(!run.w.radio.isTransmitting());
    }
}

void SwrRunTest::menuShowsTheLastReport()
{
    WindowUnderTest w;
    TForm1 *form = w.form.get();
    form->Training().LastReport = SwrReport::Planned({5}, 20);
    form->Controls().SwrReport1->trigger();
    QVERIFY(form->ReportForm && form->ReportForm->isVisible());
    // Beside the main window, never modal: a retrain started from it takes Escape only
    // where no modal window holds the keys.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(form->ReportForm->Table->model()->rowCount(), 2);
    form->ReportForm->Button1->click();
    QVERIFY(!form->ReportForm->isVisible());
}

void SwrRunTest::quitWorksFromTheReportLeftOpen()
{
    // The report window comes up beside the main window when a run ends, and the operator
    // may turn to it: Ctrl+Q must not need the main window first.
    Run run;
    TForm1 *form = run.form();
    form->Training().st.TestMode = true;
    SetDelayDivisorForTests(1); // the dry run's own shortening is enough
    run.check({5});
    form->TuneBtnClick(form->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(form));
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
    QFile file(w.form->Training().ReportPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ not a report");
    file.close();
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    // Named as the operator's system writes paths (backslashes on Windows).
    QCOMPARE(w.log().count(QDir::toNativeSeparators(w.form->Training().ReportPath)), 1);
    QVERIFY(w.form->Training().LastReport.stops.isEmpty());
    QVERIFY(QFile::remove(w.form->Training().ReportPath));
}

void SwrRunTest::retrainVisitsOnlyTheUnmatchedStop()
{
    // 17 m: five stops, 18.070 to 18.150 MHz; the third never matches.
    k4sim::Options options = tunerRadio();
    options.neverMatchKHz = {18110};
    Run run(options);
    TForm1 *form = run.form();
    QVERIFY(run.connectAndForget());
    run.check({7});
    form->TuneBtnClick(form->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(form));

    const QList<StopResult> firstRun{StopResult::Matched, StopResult::Matched, StopResult::HighSwr,
                                     StopResult::Matched, StopResult::Matched};
    QCOMPARE(results(form->Training().LastReport), firstRun);
    // The plot and the CSV say what the table says.
    TReportForm *window = form->ReportForm;
    QVERIFY(window && window->isVisible());
    QList<int> marked;
    for (const SwrPlot::Mark &mark : window->Plot->Marks(window->Plot->size())) {
        if (mark.unmatched)
            marked << mark.index;
    }
    QCOMPARE(marked, QList<int>{2});
    const QString unmatchedRow = csvRows(form->Training().LastReport).at(2);
    QVERIFY2(unmatchedRow.startsWith(QLatin1String("17m,18.110,high SWR,3.2,3.2,")),
             qPrintable(unmatchedRow));
    QVERIFY(window->RetrainBtn->isEnabled());

    const SwrReport before = form->Training().LastReport;
    const QStringList questions = run.dialogs.texts().mid(0, 2); // what a second run asks
    QVERIFY(QFile::remove(form->Training().ReportPath));
    run.w.radio.clear();
    run.steps.clear();
    RadioFindings found = foundOn(options);
    const QList<Step> expected =
        runStartTranscript() +
        bandTranscript(7, QStringLiteral("17m"), found, true, defaultFields(), {3});
    // Only the retrained stop counts, in the progress and in the time left.
    qint64 leftAtStop = 0;
    bool atStop = false;
    for (const Step &step : expected) {
        atStop = atStop || step.first.startsWith(QLatin1String("Changing frequency"));
        leftAtStop += atStop ? step.second : 0;
    }
    int shownAtStop = -1;
    bool offeredDuringTheRun = true;
    form->Controls().RichEdit1->clear(); // the first run's lines are not the retrain's
    WhenLogShows(form, QStringLiteral("Changing frequency to 18.110 MHz."), [&] {
        shownAtStop = secondsShown(form->Controls().TimeLeftLabel);
        offeredDuringTheRun = window->RetrainBtn->isEnabled();
    });

    // As the operator does it: the button in the report window, the questions answered
    // on the screen, each in its dialog's own event loop.
    const DialogHook recorder = SetDialogHook({});
    QStringList asked;
    {
        RealDialogAnswerer answerer;
        QTest::mouseClick(window->RetrainBtn, Qt::LeftButton);
        asked = answerer.texts;
    }
    SetDialogHook(recorder);
    // The run goes on from the event loop once the questions are answered.
    QTRY_VERIFY_WITH_TIMEOUT(!form->Running(), 120000);

    QCOMPARE(asked, questions);
    QCOMPARE(run.steps, expected);
    QTRY_COMPARE_WITH_TIMEOUT(run.wire(), wireOf(expected), 30000);
    QCOMPARE(form->Training().st.pbMax, 1);
    QVERIFY(shownAtStop >= 0);
    QVERIFY2(shownAtStop <= (PacedInterval(static_cast<int>(leftAtStop)) + 999) / 1000,
             qPrintable(form->Controls().TimeLeftLabel->text()));
    QVERIFY(!offeredDuringTheRun);

    // The row was recorded again and the others kept theirs, in the window and on disk.
    QCOMPARE(results(form->Training().LastReport), firstRun);
    QCOMPARE(run.w.log().count(QStringLiteral(" MHz (")), 1);
    QVERIFY(run.w.log().contains(QStringLiteral("  SWR 3.2:1 at 18.110 MHz (high SWR).")));
    QStringList rowsBefore = csvRows(before);
    QStringList rowsAfter = csvRows(form->Training().LastReport);
    rowsBefore.removeAt(2);
    rowsAfter.removeAt(2);
    QCOMPARE(rowsAfter, rowsBefore);
    const SwrReportLoad saved = LoadSwrReport(form->Training().ReportPath);
    QVERIFY(saved.loaded);
    QCOMPARE(ReportCsv(saved.report), ReportCsv(form->Training().LastReport));
    QCOMPARE(ReportCsv(window->Report()), ReportCsv(form->Training().LastReport));
    QVERIFY(window->isVisible() && window->RetrainBtn->isEnabled());
    QVERIFY(windowIsIdle(form));
    QVERIFY(!run.w.radio.isTransmitting());
}

void SwrRunTest::retrainStepByStepAsksForItsOneStop()
{
    Run run(tunerRadio());
    TForm1 *form = run.form();
    QVERIFY(run.connectAndForget());
    form->Training().LastReport = secondStopUnmatched();
    form->SwrReport1Click();
    form->ReportForm->RetrainStepByStep->setChecked(true);
    form->ReportForm->RetrainBtn->click();
    QVERIFY(waitForRunEnd(form));

    QCOMPARE(run.dialogs.texts().mid(3),
             (QStringList{QStringLiteral("Begin radio configuration to train tuner?"),
                          QStringLiteral("Ready to train on first frequency?")}));
    const QStringList wire = run.wire();
    QVERIFY(wire.contains(QStringLiteral("FA10130;LK1;")));
    QVERIFY(!wire.contains(QStringLiteral("FA10110;LK1;")));
    QCOMPARE(results(form->Training().LastReport),
             (QList<StopResult>{StopResult::Matched, StopResult::Matched}));
}

void SwrRunTest::retrainOfferedOnlyWhenARunCouldStart_data()
{
    QTest::addColumn<SwrReport>("report");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<bool>("offered");

    SwrReport allMatched = secondStopUnmatched();
    allMatched.Record(1, Readings(6, 14, 12, 30), PowerScale::Watts, false);
    QTest::newRow("a stop to train, linked") << secondStopUnmatched() << true << false << true;
    QTest::newRow("every stop matched") << allMatched << true << false << false;
    QTest::newRow("no report yet") << SwrReport() << true << false << false;
    QTest::newRow("no link") << secondStopUnmatched() << false << false << false;
    QTest::newRow("dry run, which needs no link") << secondStopUnmatched() << false << true << true;
}

void SwrRunTest::retrainOfferedOnlyWhenARunCouldStart()
{
    QFETCH(SwrReport, report);
    QFETCH(bool, link);
    QFETCH(bool, dryRun);
    QFETCH(bool, offered);

    Run run(tunerRadio());
    TForm1 *form = run.form();
    form->Training().st.TestMode = dryRun;
    if (link)
        QVERIFY(run.connectAndForget());
    form->Training().LastReport = report;
    form->SwrReport1Click();
    QCOMPARE(form->ReportForm->RetrainBtn->isEnabled(), offered);
    if (offered)
        return;
    // Pressed all the same (another program can press a disabled button): nothing starts.
    form->TrainUnmatchedClick(false);
    QVERIFY(waitForRunEnd(form));
    QVERIFY(!run.w.log().contains(QStringLiteral("Requesting band.")));
    QVERIFY(run.w.radio.commands().isEmpty());
    QCOMPARE(ReportCsv(form->Training().LastReport), ReportCsv(report));
}

void SwrRunTest::retrainButtonFollowsTheRunAndTheLink()
{
    k4sim::Options options = tunerRadio();
    options.neverMatchKHz = {10130};
    Run run(options);
    TForm1 *form = run.form();
    form->Training().LastReport = SwrReport::Planned({5}, DefaultSwrThresholdTenths);
    form->SwrReport1Click();
    QPushButton *retrain = form->ReportForm->RetrainBtn;
    QVERIFY(!retrain->isEnabled());
    QVERIFY(run.connectAndForget());
    QVERIFY(retrain->isEnabled());

    bool offeredDuringTheRun = true;
    WhenLogShows(form, QStringLiteral("Training tuner..."),
                 [&] { offeredDuringTheRun = retrain->isEnabled(); });
    run.check({5});
    form->TuneBtnClick(form->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(form));
    QVERIFY(!offeredDuringTheRun);
    QVERIFY(retrain->isEnabled()); // 10.130 MHz did not match

    run.w.radio.dropClient();
    QTRY_VERIFY(!retrain->isEnabled());
    QVERIFY(run.w.connect());
    QVERIFY(retrain->isEnabled());
}

namespace {

enum StopWay
{
    EscapeKey,
    StopButton,
    WindowClosed,
    LinkDropped
};

} // namespace

void SwrRunTest::abortDuringARetrainRestoresAsARunDoes_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("way");
    QTest::addColumn<QStringList>("abort"); // what goes out after the step's own line

    const QStringList stop{QStringLiteral("TU0;LK0;")};
    const QStringList id{QStringLiteral("KY DE K1ABC;")};
    const QStringList meterOff{QStringLiteral("TM0;")};
    const QStringList settings{QStringLiteral("KS020;"), QStringLiteral("ME0069.0010;"),
                               QStringLiteral("VXC0;")};
    const QStringList where{QStringLiteral("BN05;"), QStringLiteral("MD3;"),
                            QStringLiteral("FA00014000000;")};
    QTest::newRow("Escape during the carrier")
        << QStringLiteral("Training tuner...") << int(EscapeKey)
        << stop + id + meterOff + settings + where;
    QTest::newRow("Stop button during the set-up")
        << QStringLiteral("Turning on VOX.") << int(StopButton) << stop + settings + where;
    QTest::newRow("window closed during the identification")
        << QStringLiteral("Sending ID.") << int(WindowClosed) << stop + meterOff + settings + where;
    QTest::newRow("link lost during the carrier")
        << QStringLiteral("Training tuner...") << int(LinkDropped) << QStringList();
}

void SwrRunTest::abortDuringARetrainRestoresAsARunDoes()
{
    QFETCH(QString, step);
    QFETCH(int, way);
    QFETCH(QStringList, abort);

    const k4sim::Options options = radioWith(20, 10, false);
    Run run(options);
    TForm1 *form = run.form();
    QVERIFY(run.connectAndForget());
    form->Training().LastReport = secondStopUnmatched();
    bool acted = false;
    WhenLogShows(form, step, [&] {
        acted = true;
        switch (way) {
        case EscapeKey:
            QTest::keyClick(form->Controls().RichEdit1, Qt::Key_Escape);
            break;
        case StopButton:
            QTest::mouseClick(form->Controls().StopBtn, Qt::LeftButton);
            break;
        case WindowClosed:
            form->close();
            break;
        default:
            // Once the radio has the carrier's line: what it read before counts.
            if (QTest::qWaitFor([&] { return run.w.radio.isTransmitting(); }, 30000))
                run.w.radio.dropClient();
        }
    });
    form->TrainUnmatchedClick(false);
    QVERIFY(waitForRunEnd(form));
    QVERIFY(acted);
    QVERIFY(run.closeLinkAndSettle());

    // The retrain's lines up to the step, then exactly what a run's abort there sends.
    RadioFindings found = foundOn(options);
    QStringList expected;
    for (const Step &sent : runStartTranscript() + bandTranscript(5, QStringLiteral("30m"), found,
                                                                  true, defaultFields(), {2})) {
        expected << sent.first.section(QLatin1Char('\t'), 1);
        if (sent.first.contains(step))
            break;
    }
    QCOMPARE(run.wire(), expected + abort);
    if (way == LinkDropped) {
        // Nothing can reach the radio: the operator is told to end the carrier there.
        QVERIFY(run.w.log().contains(
            QStringLiteral("The link was lost while the radio was transmitting")));
    } else {
        QVERIFY(!run.w.radio.isTransmitting());
        QCOMPARE(run.w.radio.keyerSpeed(), 20);
        QCOMPARE(run.w.radio.tuneLp(), 10);
        QVERIFY(!run.w.radio.vox());
        QCOMPARE(run.w.radio.frequencyHz(), 14000000);
    }
    // The first stop keeps its match, whatever became of the second.
    QCOMPARE(form->Training().LastReport.stops.at(0).result, StopResult::Matched);
    QVERIFY(!form->Running());
}

QTEST_MAIN(SwrRunTest)
#include "tst_swrrun.moc"
