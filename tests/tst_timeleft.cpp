// The time left of a run: the arithmetic of the pauses still to come, and the countdown the
// progress group shows during a run against the simulated radio.

#include "app/SpinEdit.h"
#include "radio/Delay.h"
#include "radio/Morse.h"
#include "support/TrainingRun.h"
#include "training/TimeLeft.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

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
};

void TimeLeftTest::pausesStillToCome_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("ident");
    QTest::addColumn<bool>("setUpDone");
    QTest::addColumn<int>("stopsLeft");
    QTest::addColumn<QList<int>>("laterBands");
    QTest::addColumn<qint64>("ms");
    // One stop: 1 s frequency, the TUNE seconds, 1 s unkey, the ID pause, 1 s unlock.
    // A band: 5 s of set-up before its stops, 2.5 s of wrap-up after them; the run: 3 s
    // for band, mode and VFO A at its end.
    QTest::newRow("30 m whole, 15 s")
        << 15 << 4500 << false << 2 << QList<int>{} << qint64(5000 + 2 * 22500 + 2500 + 3000);
    QTest::newRow("30 m, last stop")
        << 15 << 4500 << true << 1 << QList<int>{} << qint64(22500 + 2500 + 3000);
    QTest::newRow("only the wrap-up")
        << 15 << 4500 << true << 0 << QList<int>{} << qint64(2500 + 3000);
    QTest::newRow("slow ID, 24 s")
        << 24 << 6100 << true << 3 << QList<int>{} << qint64(3 * 33100 + 2500 + 3000);
    QTest::newRow("bands to come")
        << 10 << 4500 << true << 1 << QList<int>{5, 2}
        << qint64(17500 + 2500 + (5000 + 5 * 17500 + 2500) + (5000 + 2 * 17500 + 2500) + 3000);
}

void TimeLeftTest::pausesStillToCome()
{
    QFETCH(int, seconds);
    QFETCH(int, ident);
    QFETCH(bool, setUpDone);
    QFETCH(int, stopsLeft);
    QFETCH(QList<int>, laterBands);
    QFETCH(qint64, ms);
    RunTimeLeft left;
    left.secondsPerStop = seconds;
    left.identPauseMs = ident;
    left.setUpDone = setUpDone;
    left.stopsLeft = stopsLeft;
    left.laterBands = laterBands;
    QCOMPARE(left.Milliseconds(), ms);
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
    form->Seconds->setText(QStringLiteral("10"));
    QVERIFY(run.connectAndForget());
    run.check({5, 7}); // 30 m (2 stops), then 17 m (5 stops)
    QVERIFY(!form->TimeLeftLabel->isVisibleTo(form));

    RunTimeLeft whole;
    whole.secondsPerStop = 10;
    whole.identPauseMs = 4500;
    whole.stopsLeft = 2;
    whole.laterBands = {5};
    QString first;
    QStringList seen;
    auto *watch = new QTimer(form);
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, form, [&] {
        if (form->TimeLeftLabel->isVisibleTo(form) && !form->TimeLeftLabel->text().isEmpty() &&
            (seen.isEmpty() || seen.last() != form->TimeLeftLabel->text()))
            seen << form->TimeLeftLabel->text();
    });
    WhenLogShows(form, QStringLiteral("Setting band to 30m"), [&] {
        first = form->TimeLeftLabel->text();
        watch->start();
    });
    form->TuneBtnClick(form->TuneBtn);
    watch->stop();

    // The whole run, paced as the test paces every wait.
    QCOMPARE(first, TimeLeftText(PacedInterval(int(whole.Milliseconds()))));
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
    QVERIFY(!form->TimeLeftLabel->isVisibleTo(form));
}

QTEST_MAIN(TimeLeftTest)
#include "tst_timeleft.moc"
