// The run on its own, against the simulated radio, with no window: a core application and
// a display that only keeps the log. Its wire, its pauses, and every way it stops.

#include "radio/TcpClient.h"
#include "training/BandPlan.h"
#include "training/Delay.h"
#include "training/TrainingSession.h"

#include "SimulatorThread.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

constexpr int kBand = 5;     // 30 m: two stops
constexpr int kDivisor = 20; // a 10 s carrier takes 500 ms

class LogDisplay : public RunDisplay
{
public:
    void LogInsert(const QString &text, LogColor) override { log += text; }
    void LogAppendLine(const QString &text, LogColor) override
    {
        if (!log.isEmpty() && !log.endsWith(QLatin1Char('\n')))
            log += QLatin1Char('\n');
        log += text + QLatin1Char('\n');
    }
    void Ask(const QString &question) override
    {
        asked << question;
        if (onAsk)
            onAsk(question);
    }
    void RunEnded(StopReason reason) override { ended << reason; }

    QString log;
    QStringList asked;
    std::function<void(const QString &)> onAsk;
    QList<StopReason> ended;
};

RunSnapshot fields()
{
    return {QStringLiteral("K1ABC"), 30, 10, 24};
}

QStringList captions()
{
    QStringList list;
    for (int n = 1; n <= BandCount; ++n)
        list << QString::fromLatin1(frequency[static_cast<std::size_t>(n - 1)].band);
    return list;
}

// The lines a whole band sends on a radio at keyer speed 20, TUNE LP 10 W, VOX off, on
// 20 m CW at 14.000 MHz, as its tables say.
QStringList wholeBandWire()
{
    QStringList wire;
    for (const BandStep &step : RunStartSteps())
        wire << step.command;
    RadioFindings found;
    found.OldKeyerSpeed = QStringLiteral("20");
    found.OldTuneLP = QStringLiteral("10");
    found.OldVOX = QStringLiteral("0");
    found.OldBand = QStringLiteral("05");
    found.OldMode = QStringLiteral("3");
    found.OldFrequency = QStringLiteral("14000000");
    const auto table = [&] {
        return BandSteps(fields(), kBand, captions().at(kBand - 1), found, true);
    };
    for (const BandStep &step : table()) {
        if (step.sent)
            NoteWriting(step, found);
    }
    for (const BandStep &step : table()) {
        if (step.sent && !step.command.isEmpty())
            wire << step.command;
    }
    return wire;
}

// The wire of a run over the first stop alone.
QStringList firstStopWire()
{
    QStringList wire = wholeBandWire();
    const auto isStop = [](const QString &line) { return line.endsWith(QLatin1String("LK1;")); };
    const auto first = std::find_if(wire.cbegin(), wire.cend(), isStop);
    const auto second = std::find_if(first + 1, wire.cend(), isStop);
    wire.remove(second - wire.cbegin(), 5); // the second stop's five lines
    return wire;
}

// `wire` up to and with the first `line`.
QStringList upTo(const QStringList &wire, const QString &line)
{
    return wire.mid(0, wire.indexOf(line) + 1);
}

QStringList putBack()
{
    return {QStringLiteral("TM0;"),          QStringLiteral("KS020;"),
            QStringLiteral("ME0069.0010;"),  QStringLiteral("VXC0;"),
            QStringLiteral("BN05;"),         QStringLiteral("MD3;"),
            QStringLiteral("FA00014000000;")};
}

// The log's lines that start with `prefix`, without their indent.
QStringList linesStarting(const QString &log, const QString &prefix)
{
    QStringList found;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(prefix))
            found << line.trimmed();
    }
    return found;
}

// A radio, the link to it and a run over that link.
struct Station
{
    explicit Station(k4sim::Options options = {}, int divisor = kDivisor)
        : radio([&options] {
              options.port = 0;
              return options;
          }())
    {
        SetDelayDivisorForTests(divisor);
        radio.start();
        link.Host = QStringLiteral("127.0.0.1");
        link.Port = radio.port();
        QObject::connect(&link, &TcpClient::transmitCut, &run, &TrainingSession::TransmitTimedOut);
        QObject::connect(&link, &TcpClient::lost, &run, [this] {
            const bool first = run.LinkUp();
            run.SetLinkUp(false);
            run.LinkLost(first);
        });
        // A query's pause is a few ms here; the radio's thread may be slower to answer on a
        // loaded machine, and the run's path must not depend on it.
        SetDelayObserverForTests([this](int ms) {
            pauses << qMakePair(clock.nsecsElapsed(), ms);
            const bool answered =
                !waitForAnswers || QTest::qWaitFor([this] { return !run.AwaitingAnswer(); }, 30000);
            answersNeverTaken += answered ? 0 : 1;
            if (onPause)
                onPause(ms);
        });
    }
    ~Station()
    {
        SetDelayObserverForTests({});
        SetDelayDivisorForTests(1);
    }

    bool connect()
    {
        link.Connect();
        if (!QTest::qWaitFor([this] { return !link.Connecting(); }, 10000) || !link.Connected() ||
            !QTest::qWaitFor([this] { return radio.isClientConnected(); }, 5000))
            return false;
        run.SetLinkUp(true);
        radio.clear();
        return true;
    }
    bool start(bool stepByStep = false)
    {
        clock.start();
        return run.Start(fields(), {kBand}, {}, stepByStep, captions());
    }
    // A run over `bands`, or over their first stops alone.
    bool start(const QList<int> &bands, bool firstStopsOnly)
    {
        QMap<int, QList<int>> stops;
        for (int band : bands) {
            if (firstStopsOnly)
                stops.insert(band, {1});
        }
        clock.start();
        return run.Start(fields(), bands, stops, false, captions());
    }
    bool waitForEnd()
    {
        if (!QTest::qWaitFor([this] { return !run.Running(); }, 120000))
            return false;
        link.Disconnect();
        return QTest::qWaitFor([this] { return !radio.isClientConnected(); }, 30000);
    }
    QStringList wire() const
    {
        QStringList lines = QString::fromLatin1(radio.received()).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }

    k4sim::SimulatorThread radio;
    TcpClient link;
    LogDisplay display;
    TrainingSession run{link, display};
    QElapsedTimer clock;
    QList<QPair<qint64, int>> pauses; // when each pause began, and how long it was asked for
    std::function<void(int)> onPause;
    // The pauses wait for the answer awaited, whenever it comes; a test of late answers
    // lets the run see them late.
    bool waitForAnswers = true;
    int answersNeverTaken = 0; // pauses whose wait for the answer ran out
};

} // namespace

class TrainingSessionTest : public QObject
{
    Q_OBJECT
private slots:
    void wholeBandPacedFromEachStepsStart();
    void everyStopEndsTheSameWay_data();
    void everyStopEndsTheSameWay();
    void questionWaitsWithoutALoopOfItsOwn();
    void refusals_data();
    void refusals();
    void originalsAfterAFailedFirstRead();
    void lateAnswers_data();
    void lateAnswers();
    void setBackByHandAtEachLine_data();
    void setBackByHandAtEachLine();
};

void TrainingSessionTest::wholeBandPacedFromEachStepsStart()
{
    Station station;
    QVERIFY(station.connect());
    QVERIFY(station.start());
    QVERIFY(station.run.Running()); // the run goes on from the event loop
    QVERIFY(station.waitForEnd());

    QCOMPARE(station.wire(), wholeBandWire());
    QCOMPARE(station.display.ended, QList<StopReason>{StopReason::None});
    QVERIFY(station.display.log.endsWith(QStringLiteral("  DONE.\t\n")));
    // No line follows the one before it sooner than its pause, less a millisecond. The
    // times are taken when each pause begins, after its step's work; under Wine that work
    // and the clock's reading wander by a few milliseconds more on a busy machine.
#if defined(Q_OS_WIN)
    constexpr qint64 slackNs = 5'000'000;
#else
    constexpr qint64 slackNs = 1'000'000;
#endif
    for (qsizetype k = 1; k < station.pauses.size(); ++k) {
        const qint64 gapNs = station.pauses[k].first - station.pauses[k - 1].first;
        const qint64 pauseNs = qint64(station.pauses[k - 1].second / kDivisor) * 1'000'000;
        QVERIFY2(gapNs >= pauseNs - slackNs,
                 qPrintable(QStringLiteral("line %1: %2 ns after a pause of %3 ns")
                                .arg(k)
                                .arg(gapNs)
                                .arg(pauseNs)));
    }
}

void TrainingSessionTest::everyStopEndsTheSameWay_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("putsBack");
    const QList<QPair<const char *, StopReason>> reasons{
        {"Escape", StopReason::Escape},
        {"Stop button", StopReason::StopButton},
        {"window closed", StopReason::WindowClosed},
        {"termination signal", StopReason::Termination},
        {"transmit time-out", StopReason::TransmitTimeOut},
        {"lost link", StopReason::LinkLost}};
    for (const auto &[name, reason] : reasons)
        QTest::newRow(name) << int(reason) << (reason != StopReason::LinkLost);
}

// Stopped in the first carrier's pause, whichever way: carrier off first (by the run, or by
// the link that cut it), the carrier identified, the settings and where the operator was
// put back, each with its pause; a lost link sends nothing more.
void TrainingSessionTest::everyStopEndsTheSameWay()
{
    QFETCH(int, reason);
    QFETCH(bool, putsBack);
    const auto stop = StopReason(reason);
    Station station;
    QVERIFY(station.connect());
    bool acted = false;
    station.onPause = [&](int ms) {
        if (ms != fields().seconds * 1000 || acted)
            return;
        acted = true;
        QTimer::singleShot(0, &station.run, [&] {
            if (stop == StopReason::TransmitTimeOut)
                QThread::msleep(500 + 1000 + 500); // past the carrier and the link's margin
            else if (stop == StopReason::LinkLost)
                station.radio.dropClient();
            else
                station.run.Stop(stop);
        });
    };
    QVERIFY(station.start());
    QVERIFY(QTest::qWaitFor([&] { return !station.run.Running(); }, 120000));
    QVERIFY(acted);
    QCOMPARE(station.display.ended, QList<StopReason>{stop});
    if (stop == StopReason::LinkLost)
        QVERIFY(station.radio.isTransmitting()); // the radio's own carrier, as a K4's goes on
    QVERIFY(station.waitForEnd());

    QStringList wire = wholeBandWire();
    wire = wire.mid(0, wire.indexOf(QStringLiteral("TU2;")) + 1);
    if (putsBack)
        wire << QStringLiteral("TU0;LK0;") << QStringLiteral("KY DE K1ABC;")
             << QStringLiteral("TM0;") << QStringLiteral("KS020;") << QStringLiteral("ME0069.0010;")
             << QStringLiteral("VXC0;") << QStringLiteral("BN05;") << QStringLiteral("MD3;")
             << QStringLiteral("FA00014000000;");
    QCOMPARE(station.wire(), wire);
    if (putsBack) {
        QVERIFY(!station.radio.isTransmitting());
        QCOMPARE(station.radio.keyerSpeed(), 20);
        QCOMPARE(station.radio.tuneLp(), 10);
    }
}

// The step-by-step questions: while one waits, nothing goes out and the run stays in its
// own state; Cancel stops the run as Escape does (no carrier went out: no ID).
void TrainingSessionTest::questionWaitsWithoutALoopOfItsOwn()
{
    Station station;
    QVERIFY(station.connect());
    qsizetype linesAtQuestion = -1;
    station.display.onAsk = [&](const QString &question) {
        const bool cancel = question == QStringLiteral("Ready to train on first frequency?");
        QTimer::singleShot(200, &station.run, [&station, &linesAtQuestion, cancel] {
            QVERIFY(station.run.Asking());
            if (cancel)
                linesAtQuestion = station.radio.commands().size();
            station.run.Answer(!cancel);
        });
    };
    QVERIFY(station.start(true));
    QVERIFY(station.waitForEnd());

    QCOMPARE(station.display.asked,
             (QStringList{QStringLiteral("Begin radio configuration to train tuner?"),
                          QStringLiteral("Ready to train on first frequency?")}));
    QCOMPARE(station.display.ended, QList<StopReason>{StopReason::QuestionCancelled});
    QStringList wire = wholeBandWire();
    wire = wire.mid(0, wire.indexOf(QStringLiteral("TM1;")) + 1);
    QCOMPARE(linesAtQuestion, wire.size());
    wire << QStringLiteral("TU0;LK0;") << QStringLiteral("TM0;") << QStringLiteral("KS020;")
         << QStringLiteral("ME0069.0010;") << QStringLiteral("VXC0;") << QStringLiteral("BN05;")
         << QStringLiteral("MD3;") << QStringLiteral("FA00014000000;");
    QCOMPARE(station.wire(), wire);
    QVERIFY(station.display.log.contains(QStringLiteral("PROCESS TERMINATED.\tTU0;LK0;")));
}

Q_DECLARE_METATYPE(QList<StopResult>)

void TrainingSessionTest::refusals_data()
{
    QTest::addColumn<QStringList>("refuse");
    QTest::addColumn<int>("mode"); // the radio's mode before the run
    QTest::addColumn<bool>("escapeAtCarrier");
    QTest::addColumn<QStringList>("wire");
    QTest::addColumn<QStringList>("logHas");
    QTest::addColumn<QStringList>("logHasNot");
    QTest::addColumn<int>("ended");
    QTest::addColumn<QList<StopResult>>("results"); // empty: not checked
    QTest::addColumn<int>("keyerSpeed");            // the radio's at the end
    QTest::addColumn<bool>("bare"); // the radio refuses with a bare "?;", not the echo

    const QStringList whole = wholeBandWire();
    const QStringList reads = whole.mid(0, 3);
    const QString tune = QStringLiteral("TU2;");
    const QString ident = QStringLiteral("KY DE K1ABC;");
    const QStringList backToTwenty = whole.mid(whole.size() - 3); // band, mode, VFO A
    const QString firstStop = *std::find_if(whole.cbegin(), whole.cend(), [](const QString &line) {
        return line.endsWith(QLatin1String("LK1;"));
    });
    const QString firstFrequency = firstStop.section(QLatin1Char(';'), 0, 0);

    QTest::newRow("band at the set-up")
        << QStringList{QStringLiteral("BN")} << 3 << false
        << reads + QStringList{QStringLiteral("BN04;")}
        << QStringList{QStringLiteral("The radio refused the band change (BN04;).")}
        << QStringList{QStringLiteral("DONE."), QStringLiteral("Change to CW mode."), tune}
        << int(StopReason::None)
        << QList<StopResult>{StopResult::NotReached, StopResult::NotReached} << 20 << false;
    QTest::newRow("mode at the set-up")
        << QStringList{QStringLiteral("MD3")} << 2 << false
        << reads + QStringList{QStringLiteral("BN04;"), QStringLiteral("MD3;"),
                               QStringLiteral("BN05;"), QStringLiteral("MD2;"),
                               QStringLiteral("FA00014000000;")}
        << QStringList{QStringLiteral("The radio refused the mode change (MD3;).")}
        << QStringList{QStringLiteral("DONE."), tune} << int(StopReason::None)
        << QList<StopResult>{StopResult::NotReached, StopResult::NotReached} << 20 << false;
    for (const auto &[name, refused, what] :
         {std::tuple{"TUNE LP at the set-up", QStringLiteral("ME0069.0030"),
                     QStringLiteral("the TUNE LP level change")},
          std::tuple{"VOX at the set-up", QStringLiteral("VXC1"), QStringLiteral("VOX on")}}) {
        // Only what the band set before it is put back, then where the operator was.
        QStringList wire = upTo(whole, refused + QLatin1Char(';')) << QStringLiteral("KS020;");
        if (refused.startsWith(QLatin1String("VXC")))
            wire << QStringLiteral("ME0069.0010;");
        QTest::newRow(name) << QStringList{refused} << 3 << false << wire + backToTwenty
                            << QStringList{QStringLiteral("The radio refused ") + what +
                                           QStringLiteral(" (") + refused + QStringLiteral(";).")}
                            << QStringList{QStringLiteral("DONE."), tune} << int(StopReason::None)
                            << QList<StopResult>{StopResult::NotReached, StopResult::NotReached}
                            << 20 << false;
    }
    QStringList firstUnkeyed = whole;
    for (const QString &line : {tune, QStringLiteral("TU0;"), ident})
        firstUnkeyed.removeOne(line);
    QTest::newRow("frequency at a stop")
        << QStringList{firstFrequency} << 3 << false << firstUnkeyed
        << QStringList{QStringLiteral("The radio refused the frequency change (") + firstFrequency +
                           QStringLiteral(";)."),
                       QStringLiteral("(refused)."), QStringLiteral("DONE.")}
        << QStringList{QStringLiteral("Set back by hand")} << int(StopReason::None)
        << QList<StopResult>{StopResult::Refused, StopResult::NoReading} << 20 << false;
    QStringList unkeyed = whole;
    for (const QString &line : {tune, QStringLiteral("TU0;"), ident})
        unkeyed.removeAll(line);
    QTest::newRow("VFO lock at the stops")
        << QStringList{QStringLiteral("LK1")} << 3 << false << unkeyed
        << QStringList{QStringLiteral("The radio refused the VFO lock (LK1;)."),
                       QStringLiteral("DONE.")}
        << QStringList{QStringLiteral("Set back by hand")} << int(StopReason::None)
        << QList<StopResult>{StopResult::Refused, StopResult::Refused} << 20 << false;
    QStringList unreadSpeed = whole;
    unreadSpeed.removeAll(QStringLiteral("KS020;"));
    QTest::newRow("keyer speed query")
        << QStringList{QStringLiteral("KS;")} << 3 << false << unreadSpeed
        << QStringList{QStringLiteral("The radio refused the keyer speed query (KS;)."),
                       QStringLiteral("Could not read the keyer speed; it will not be restored."),
                       QStringLiteral("Changed without a value to put back: the keyer speed."),
                       QStringLiteral("DONE.")}
        << QStringList{} << int(StopReason::None)
        << QList<StopResult>{StopResult::NoReading, StopResult::NoReading} << 24 << false;
    // A bare "?;" in its pause refuses the query; after the stop's two commands it does not
    // say which: the stop is refused all the same.
    QTest::newRow("keyer speed query, bare")
        << QStringList{QStringLiteral("KS;")} << 3 << false << unreadSpeed
        << QStringList{QStringLiteral("The radio refused the keyer speed query (KS;)."),
                       QStringLiteral("Could not read the keyer speed; it will not be restored.")}
        << QStringList{} << int(StopReason::None)
        << QList<StopResult>{StopResult::NoReading, StopResult::NoReading} << 24 << true;
    QTest::newRow("frequency at a stop, bare")
        << QStringList{firstFrequency} << 3 << false << firstUnkeyed
        << QStringList{QStringLiteral("The radio refused the frequency change (") + firstStop +
                       QStringLiteral(").")}
        << QStringList{QStringLiteral("Set back by hand")} << int(StopReason::None)
        << QList<StopResult>{StopResult::Refused, StopResult::NoReading} << 20 << true;
    QStringList unidentified = whole;
    unidentified.removeAll(ident);
    QTest::newRow("carrier at a stop")
        << QStringList{QStringLiteral("TU2")} << 3 << false << unidentified
        << QStringList{QStringLiteral("The radio refused the TUNE carrier (TU2;)."),
                       QStringLiteral("(refused)."), QStringLiteral("DONE.")}
        << QStringList{ident} << int(StopReason::None)
        << QList<StopResult>{StopResult::Refused, StopResult::Refused} << 20 << false;
    QTest::newRow("Morse ID after a carrier")
        << QStringList{QStringLiteral("KY")} << 3 << false
        << upTo(whole, ident) + QStringList{QStringLiteral("TU0;LK0;")} + putBack()
        << QStringList{QStringLiteral("The radio refused the Morse ID (KY DE K1ABC;)."),
                       QStringLiteral("PROCESS TERMINATED.")}
        << QStringList{QStringLiteral("DONE.")} << int(StopReason::RadioRefused)
        << QList<StopResult>{} << 20 << false;
    QTest::newRow("restore at the band's end")
        << QStringList{QStringLiteral("KS020")} << 3 << false << whole
        << QStringList{QStringLiteral("The radio refused the keyer speed restore (KS020;)."),
                       QStringLiteral("Set back by hand: keyer speed 20 WPM.")}
        << QStringList{} << int(StopReason::None) << QList<StopResult>{} << 24 << false;
    QTest::newRow("restore after Escape")
        << QStringList{QStringLiteral("KS020")} << 3 << true
        << upTo(whole, tune) + QStringList{QStringLiteral("TU0;LK0;"), ident} + putBack()
        << QStringList{QStringLiteral("The radio refused the keyer speed restore (KS020;)."),
                       QStringLiteral("Set back by hand: keyer speed 20 WPM.")}
        << QStringList{QStringLiteral("DONE.")} << int(StopReason::Escape)
        << QList<StopResult>{StopResult::Stopped, StopResult::NotReached} << 24 << false;
}

// What the radio refuses is not done: a band it cannot be set up for is only put back, a
// stop it cannot tune or lock to gets no carrier, a carrier it did not key is owed no ID, a
// refused ID stops the run as Escape does, a refused query is not waited for and its value
// counts as unread, and a refused restore is left to the operator, by name.
void TrainingSessionTest::refusals()
{
    QFETCH(QStringList, refuse);
    QFETCH(int, mode);
    QFETCH(bool, escapeAtCarrier);
    QFETCH(QStringList, wire);
    QFETCH(QStringList, logHas);
    QFETCH(QStringList, logHasNot);
    QFETCH(int, ended);
    QFETCH(QList<StopResult>, results);
    QFETCH(int, keyerSpeed);
    QFETCH(bool, bare);
    k4sim::Options options;
    options.refuse = refuse;
    options.refuseBare = bare;
    options.mode = mode;
    // The carriers bring no reading, so a stop's result does not hang on the meter's pace.
    options.noMeter = true;
    Station station(options);
    QVERIFY(station.connect());
    station.onPause = [&](int ms) {
        if (escapeAtCarrier && ms == fields().seconds * 1000)
            QTimer::singleShot(0, &station.run, [&] { station.run.Stop(StopReason::Escape); });
    };
    QVERIFY(station.start());
    QVERIFY(station.waitForEnd());

    QCOMPARE(station.wire(), wire);
    const QString &log = station.display.log;
    for (const QString &text : logHas)
        QVERIFY2(log.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + log));
    for (const QString &text : logHasNot)
        QVERIFY2(!log.contains(text), qPrintable(text + QStringLiteral(" in:\n") + log));
    QCOMPARE(station.display.ended, QList<StopReason>{StopReason(ended)});
    if (!results.isEmpty()) {
        QList<StopResult> got;
        for (const StopRecord &stop : std::as_const(station.run.LastReport.stops))
            got << stop.result;
        QCOMPARE(got, results);
    }
    // A refusal is an answer: no pause waited for one that does not come.
    QCOMPARE(station.answersNeverTaken, 0);
    QVERIFY(!station.radio.isTransmitting());
    QVERIFY(!station.radio.state().locked);
    QCOMPARE(station.radio.keyerSpeed(), keyerSpeed);
    QCOMPARE(station.radio.band(), 5);
    QCOMPARE(station.radio.mode(), mode);
    QCOMPARE(station.radio.frequencyHz(), 14000000);
}

// The first band cannot read the keyer speed; the second reads back the speed the run set
// on the first. That is not what the operator had: the run puts back nothing it does not
// know, and says so at the end.
void TrainingSessionTest::originalsAfterAFailedFirstRead()
{
    k4sim::Options options;
    options.unanswered = QStringList{QStringLiteral("KS;")};
    options.unansweredTimes = 1;
    Station station(options, 4);
    station.waitForAnswers = false;
    QVERIFY(station.connect());
    QVERIFY(station.start({kBand, kBand + 1}, true));
    QVERIFY(station.waitForEnd());

    const QStringList wire = station.wire();
    QCOMPARE(wire.count(QStringLiteral("KS;")), 2);
    QCOMPARE(wire.count(QStringLiteral("KS024;")), 2);
    QCOMPARE(wire.count(QStringLiteral("KS020;")), 0);
    QCOMPARE(wire.count(QStringLiteral("ME0069.0010;")), 2); // what was read still goes back
    QVERIFY(station.run.st.OldKeyerSpeed.isEmpty());
    QCOMPARE(
        linesStarting(station.display.log, QStringLiteral("Could not read")),
        QStringList{QStringLiteral("Could not read the keyer speed; it will not be restored.")});
    QVERIFY2(station.display.log.endsWith(
                 QStringLiteral("  Changed without a value to put back: the keyer speed. Check "
                                "them at the radio.\n")),
             qPrintable(station.display.log.right(300)));
    QCOMPARE(station.radio.keyerSpeed(), 24);
    QCOMPARE(station.radio.tuneLp(), 10);
}

void TrainingSessionTest::lateAnswers_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<QByteArray>("reportAfter");
    QTest::newRow("700 ms") << 700 << QByteArray();
    QTest::newRow("900 ms") << 900 << QByteArray();
    QTest::newRow("2000 ms") << 2000 << QByteArray();
    QTest::newRow("a report after each answer")
        << 0 << QByteArrayLiteral("KS050;ME0069.0099;VXC1;BN10;MD6;FA00050100000;");
}

// A slow radio is read, not given up on, and a report of the same setting after the answer
// does not replace it: what goes back is what the operator had.
void TrainingSessionTest::lateAnswers()
{
    QFETCH(int, lateMs);
    QFETCH(QByteArray, reportAfter);
    constexpr int divisor = 4;
    k4sim::Options options;
    options.replyDelayMs = lateMs / divisor;
    options.unsolicited = reportAfter;
    options.unsolicitedAfterReply = !reportAfter.isEmpty();
    Station station(options, divisor);
    station.waitForAnswers = false;
    QVERIFY(station.connect());
    QVERIFY(station.start({kBand}, true));
    QVERIFY(station.waitForEnd());

    QCOMPARE(station.wire(), firstStopWire());
    QVERIFY2(!station.display.log.contains(QStringLiteral("Could not read")),
             qPrintable(station.display.log));
    QVERIFY(station.display.log.endsWith(QStringLiteral("  DONE.\t\n")));
    QCOMPARE(station.radio.keyerSpeed(), 20);
    QCOMPARE(station.radio.tuneLp(), 10);
    QCOMPARE(station.radio.band(), 5);
    QCOMPARE(station.radio.mode(), 3);
}

void TrainingSessionTest::setBackByHandAtEachLine_data()
{
    QTest::addColumn<int>("line");
    // After the run's three reads: the band's set-up, its first stop and its wrap-up.
    const QStringList wire = firstStopWire();
    for (int line = 3; line < wire.size(); ++line)
        QTest::newRow(qPrintable(wire.at(line))) << line;
}

// The link is lost in the pause of one line of the band: the red line names exactly what
// the radio holds from the run at that moment, with the values to set.
void TrainingSessionTest::setBackByHandAtEachLine()
{
    QFETCH(int, line);
    // Every line has its pause, and so has the empty line before the wrap-up.
    const qsizetype wrapUp = firstStopWire().indexOf(QStringLiteral("TM0;"));
    const qsizetype pause = line < wrapUp ? line + 1 : line + 2;
    const int commands =
        int(firstStopWire().mid(0, line + 1).join(QString()).count(QLatin1Char(';')));
    Station station;
    QVERIFY(station.connect());
    k4sim::RadioState held;
    bool dropped = false;
    station.onPause = [&](int) {
        if (dropped || station.pauses.size() != pause)
            return;
        dropped = true;
        QVERIFY(station.radio.waitForCommands(commands, 10000));
        held = station.radio.state();
        station.radio.dropClient();
    };
    QVERIFY(station.start({kBand}, true));
    QVERIFY(QTest::qWaitFor([&] { return !station.run.Running(); }, 120000));
    QVERIFY(dropped);

    QStringList expected;
    if (held.keyerSpeed != 20)
        expected << QStringLiteral("keyer speed 20 WPM");
    if (held.tuneLp != 10)
        expected << QStringLiteral("TUNE LP 10 W");
    if (held.vox)
        expected << QStringLiteral("VOX off");
    if (held.band != 5 || held.mode != 3 || held.frequencyHz != 14000000)
        expected << QStringLiteral("band 20 m") << QStringLiteral("mode CW")
                 << QStringLiteral("VFO A 14.000 MHz");
    if (held.locked)
        expected << QStringLiteral("VFO A lock off");
    if (held.meterData)
        expected << QStringLiteral("TX meter data off");
    const QStringList setBack =
        linesStarting(station.display.log, QStringLiteral("Set back by hand:"));
    if (expected.isEmpty())
        QCOMPARE(setBack, QStringList{});
    else
        QCOMPARE(setBack, QStringList{QStringLiteral("Set back by hand: ") +
                                      expected.join(QStringLiteral(", ")) + QLatin1Char('.')});
    QCOMPARE(station.display.ended, QList<StopReason>{StopReason::LinkLost});
}

QTEST_GUILESS_MAIN(TrainingSessionTest)
#include "tst_trainingsession.moc"
