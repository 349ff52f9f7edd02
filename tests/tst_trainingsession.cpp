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

#include <functional>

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

// A radio, the link to it and a run over that link.
struct Station
{
    explicit Station(k4sim::Options options = {})
        : radio([&options] {
              options.port = 0;
              return options;
          }())
    {
        SetDelayDivisorForTests(kDivisor);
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
            [[maybe_unused]] const bool answered =
                QTest::qWaitFor([this] { return !run.AwaitingAnswer(); }, 30000);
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
    // No line follows the one before it sooner than its pause, less a millisecond.
    for (qsizetype k = 1; k < station.pauses.size(); ++k) {
        const qint64 gapNs = station.pauses[k].first - station.pauses[k - 1].first;
        const qint64 pauseNs = qint64(station.pauses[k - 1].second / kDivisor) * 1'000'000;
        QVERIFY2(gapNs >= pauseNs - 1'000'000,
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

QTEST_GUILESS_MAIN(TrainingSessionTest)
#include "tst_trainingsession.moc"
