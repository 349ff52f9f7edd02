// The time left of a run: the pauses still to come as the bands' tables count them, the
// countdown the progress group shows during a run against the simulated radio, and that a
// run waits, band by band, what the table counts.

#include "app/widgets/SpinEdit.h"
#include "radio/Morse.h"
#include "support/TrainingRun.h"
#include "training/BandPlan.h"
#include "training/Delay.h"
#include "training/TimeLeft.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The rows of `steps` from stop `from` on: 0 for the band's set-up too, past its last stop
// for its wrap-up alone.
QList<BandStep> fromStop(const QList<BandStep> &steps, int from)
{
    for (qsizetype k = 0; k < steps.size(); ++k) {
        if (from == 0 || steps[k].stop >= from || steps[k].kind == StepKind::BandEnd)
            return steps.mid(k);
    }
    return {};
}

} // namespace

class TimeLeftTest : public QObject
{
    Q_OBJECT
private slots:
    void pausesStillToCome_data();
    void pausesStillToCome();
    void text_data();
    void text();
    void identificationPause_data();
    void identificationPause();
    void countsDownDuringARun();
    void everyBandWaitsWhatItsTableCounts();
};

void TimeLeftTest::pausesStillToCome_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("band");        // the band in progress
    QTest::addColumn<QList<int>>("only"); // its stops the run takes; empty for all
    QTest::addColumn<int>("from");        // its first stop still to come (0: its set-up too)
    QTest::addColumn<QList<int>>("laterBands");
    QTest::addColumn<qint64>("ms");
    // One stop: 1 s frequency, the TUNE seconds, 1 s unkey, the ID pause, 1 s unlock.
    // A band: 5.5 s of set-up before its stops, 3 s of wrap-up after them; the run: 3 s
    // for band, mode and VFO A at its end.
    QTest::newRow("30 m whole, 15 s") << 15 << "K1ABC" << 24 << 5 << QList<int>{} << 0
                                      << QList<int>{} << qint64(5500 + 2 * 22500 + 3000 + 3000);
    QTest::newRow("30 m, last stop") << 15 << "K1ABC" << 24 << 5 << QList<int>{} << 2
                                     << QList<int>{} << qint64(22500 + 3000 + 3000);
    QTest::newRow("only the wrap-up")
        << 15 << "K1ABC" << 24 << 5 << QList<int>{} << 3 << QList<int>{} << qint64(3000 + 3000);
    const int slowIdent = IdentificationPauseMs(QStringLiteral("VE3/K1ABC"), 10);
    QTest::newRow("slow ID, 24 s, 17 m from its third stop")
        << 24 << "VE3/K1ABC" << 10 << 7 << QList<int>{} << 3 << QList<int>{}
        << qint64(3 * (27000 + slowIdent) + 3000 + 3000);
    QTest::newRow("bands to come")
        << 10 << "K1ABC" << 24 << 5 << QList<int>{} << 2 << QList<int>{7, 9}
        << qint64(17500 + 3000 + (5500 + 5 * 17500 + 3000) + (5500 + 6 * 17500 + 3000) + 3000);
    QTest::newRow("chosen stops of 12 m") << 15 << "K1ABC" << 24 << 9 << QList<int>{2, 5} << 0
                                          << QList<int>{} << qint64(5500 + 2 * 22500 + 3000 + 3000);
}

void TimeLeftTest::pausesStillToCome()
{
    QFETCH(int, seconds);
    QFETCH(QString, call);
    QFETCH(int, wpm);
    QFETCH(int, band);
    QFETCH(QList<int>, only);
    QFETCH(int, from);
    QFETCH(QList<int>, laterBands);
    QFETCH(qint64, ms);
    const RunSnapshot checked{call, 30, seconds, wpm};
    QList<BandStep> steps = BandSteps(checked, band, QString(), {}, laterBands.isEmpty());
    if (!only.isEmpty())
        steps.removeIf(
            [&](const BandStep &step) { return step.stop != 0 && !only.contains(step.stop); });
    qint64 left = PausesMs(fromStop(steps, from));
    for (int later : laterBands)
        left += PausesMs(BandSteps(checked, later, QString(), {}, later == laterBands.last()));
    QCOMPARE(left, ms);
}

void TimeLeftTest::text_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("12:40") << qint64(760000) << "Time left: 12:40";
    QTest::newRow("part of a second counts as one") << qint64(759001) << "Time left: 12:40";
    QTest::newRow("one second") << qint64(1) << "Time left: 0:01";
    QTest::newRow("up") << qint64(0) << "Time left: 0:00";
    QTest::newRow("past") << qint64(-5) << "Time left: 0:00";
    QTest::newRow("an hour and more") << qint64(3723000) << "Time left: 1:02:03";
}

void TimeLeftTest::text()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(TimeLeftText(ms), text);
}

void TimeLeftTest::identificationPause_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("ms");
    QTest::newRow("short call, fast") << "K1ABC" << 24 << 4500;
    QTest::newRow("long call, slow")
        << "VE3/K1ABC" << 10 << MorseDurationMs(QStringLiteral("DE VE3/K1ABC"), 10) + 250;
}

void TimeLeftTest::identificationPause()
{
    QFETCH(QString, call);
    QFETCH(int, wpm);
    QFETCH(int, ms);
    QCOMPARE(IdentificationPauseMs(call, wpm), ms);
    QVERIFY(ms >= 4500);
}

void TimeLeftTest::countsDownDuringARun()
{
    Run run;
    TForm1 *form = run.form();
    form->Controls().Seconds->setText(QStringLiteral("10"));
    QVERIFY(run.connectAndForget());
    run.check({5, 7}); // 30 m (2 stops), then 17 m (5 stops)
    QVERIFY(!form->Controls().TimeLeftLabel->isVisibleTo(form));

    const RunSnapshot checked{QStringLiteral("K1ABC"), 30, 10, 24};
    const qint64 whole = PausesMs(BandSteps(checked, 5, QStringLiteral("30m"), {}, false)) +
                         PausesMs(BandSteps(checked, 7, QStringLiteral("17m"), {}, true));
    QString first;
    QStringList seen;
    auto *watch = new QTimer(form);
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, form, [&] {
        if (form->Controls().TimeLeftLabel->isVisibleTo(form) &&
            !form->Controls().TimeLeftLabel->text().isEmpty() &&
            (seen.isEmpty() || seen.last() != form->Controls().TimeLeftLabel->text()))
            seen << form->Controls().TimeLeftLabel->text();
    });
    WhenLogShows(form, QStringLiteral("Setting band to 30m"), [&] {
        first = form->Controls().TimeLeftLabel->text();
        watch->start();
    });
    form->TuneBtnClick(form->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(form));
    watch->stop();

    // The whole run, paced as the test paces every wait.
    QCOMPARE(first, TimeLeftText(PacedInterval(int(whole))));
    // Counting down, second by second, never up by more than a re-estimate's slack.
    QVERIFY2(seen.size() >= 4, qPrintable(seen.join(QStringLiteral(" | "))));
    QTime previous = QTime::fromString(seen.first().mid(11), QStringLiteral("m:ss"));
    for (const QString &text : std::as_const(seen)) {
        const QTime now = QTime::fromString(text.mid(11), QStringLiteral("m:ss"));
        QVERIFY2(now.isValid() && now <= previous.addSecs(1), qPrintable(text));
        previous = now;
    }
    // And near nothing by the end.
    QVERIFY2(previous <= QTime(0, 0, 1), qPrintable(seen.last()));
    QVERIFY(!form->Controls().TimeLeftLabel->isVisibleTo(form));
}

// Every band of the plan on a radio whose settings all differ from the run's, so every
// command and restore of its table goes out: the run takes the table's steps, and waits
// what the time left counts for the band.
void TimeLeftTest::everyBandWaitsWhatItsTableCounts()
{
    Run run;
    QVERIFY(run.connectAndForget());
    SetDelayDivisorForTests(1000); // 155 stops
    for (int band = 1; band <= BandCount; ++band)
        run.form()->CheckBox(band)->setChecked(true);
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    QVERIFY(run.w.log().contains(QStringLiteral("DONE.")));

    QList<QList<Step>> bands;
    for (const Step &step : std::as_const(run.steps)) {
        if (step.first.startsWith(QStringLiteral("Setting band to ")))
            bands << QList<Step>();
        if (!bands.isEmpty())
            bands.last() << step;
    }
    QVERIFY2(bands.size() == BandCount, qPrintable(run.w.log().right(3000)));
    RadioFindings found = foundOn(radioWith(20, 10, false));
    for (int band = 1; band <= BandCount; ++band) {
        const QString caption = run.form()->CheckBox(band)->text();
        const bool last = band == BandCount;
        QCOMPARE(bands[band - 1], bandTranscript(band, caption, found, last));
        qint64 waited = 0;
        for (const Step &step : std::as_const(bands[band - 1]))
            waited += step.second;
        QCOMPARE(waited, PausesMs(BandSteps(defaultFields(), band, caption, {}, last)));
    }
}

QTEST_MAIN(TimeLeftTest)
#include "tst_timeleft.moc"
