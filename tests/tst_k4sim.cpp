/*
 * Tests the simulated radio at two levels. The first group calls the digit rule, the command
 * splitter, Execute() and the meter code directly on a local RadioState. The second starts a
 * SimulatorThread, connects over loopback TCP and compares what the client received with the
 * state, transcript and warnings the simulator reports. Since the radio runs in its own thread, a
 * test has to wait for an answer or for a number of commands before it reads that state. Meter
 * frames are also decoded with the program's own DecodeMeterFrame(), which keeps both sides in
 * agreement.
 */
#include "Commands.h"
#include "RadioState.h"
#include "SimulatorThread.h"
#include "Tuner.h"
#include "radio/TxMeter.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>

using namespace k4sim;

namespace {

// An upper limit in milliseconds for each wait. The waits end as soon as their condition holds, so
// a generous value costs time only when a test fails.
constexpr int Wait = 5000;

// A client in the test's own thread; the radio answers from its thread.
struct Client
{
    QTcpSocket socket;
    QByteArray got;

    Client()
    {
        // The lambda runs in the test's thread, so got fills up while the test spins its event
        // loop, as the QTRY macros and qWait() do.
        QObject::connect(&socket, &QIODevice::readyRead, [this] { got += socket.readAll(); });
    }
    bool open(quint16 port)
    {
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        return socket.waitForConnected(Wait);
    }
    void send(const QByteArray &bytes)
    {
        // write() only queues the bytes. flush() hands them to the system at once, so a test can
        // go on to wait for the simulator without running its own event loop first.
        socket.write(bytes);
        socket.flush();
    }
};

Options quickOptions()
{
    Options o;
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The number is
    // known only after start(), through sim.port().
    o.port = 0;
    return o;
}

} // namespace

class TestK4Sim : public QObject
{
    Q_OBJECT
private slots:
    void faDigitRule_data();
    void faDigitRule();
    void splitting_data();
    void splitting();
    void commands_data();
    void commands();
    void carrierAndMorseState();
    void chosenForRefusal_data();
    void chosenForRefusal();
    void forwardPowerFollowsThePowerRange_data();
    void forwardPowerFollowsThePowerRange();

    // The tests from here on work with a SimulatorThread, except tunerSettlesPerSegment, which
    // calls the tuner and frame functions directly.
    void roundTrip();
    void linkLostWhileTransmitting();
    void carrierTooLong();
    void splitReplies();
    void closeAfterCommands();
    void unsolicitedOutput();
    void lateAndMissingReplies();
    void refusesChosenCommands_data();
    void refusesChosenCommands();
    void morseDuringACarrierIsWarnedAbout();
    void refusesOtherAddresses();
    void tunerSettlesPerSegment();
    void meterFramesWhileKeyed();
    void meterOptions();
};

// The number of digits decides the unit: one or two are MHz, three to five kHz, six to eleven Hz.
// The result must then lie between 100 kHz and 54 MHz, both included. Leading zeros count as
// digits, so 099 is 99 kHz and 099999 is 99999 Hz, both just too low.
void TestK4Sim::faDigitRule_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("hz");
    QTest::newRow("MHz two digits") << "14" << true << 14000000;
    QTest::newRow("MHz one digit") << "7" << true << 7000000;
    QTest::newRow("MHz upper edge") << "54" << true << 54000000;
    QTest::newRow("kHz five digits") << "14070" << true << 14070000;
    QTest::newRow("kHz four digits") << "1805" << true << 1805000;
    QTest::newRow("kHz 6 m") << "50100" << true << 50100000;
    QTest::newRow("kHz lower edge") << "100" << true << 100000;
    QTest::newRow("Hz seven digits") << "5332000" << true << 5332000;
    QTest::newRow("Hz answer form") << "00014070000" << true << 14070000;
    // Six digits are already hertz: this is 0.5 MHz, where reading it as kHz would give 500 MHz
    // and a refusal.
    QTest::newRow("Hz six digits") << "500000" << true << 500000;
    QTest::newRow("MHz too high") << "99" << false << 0;
    QTest::newRow("zero") << "0" << false << 0;
    QTest::newRow("kHz below band") << "099" << false << 0;
    QTest::newRow("kHz just above") << "54001" << false << 0;
    QTest::newRow("Hz just below") << "099999" << false << 0;
    QTest::newRow("twelve digits") << "000014070000" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("not digits") << "14.0" << false << 0;
    QTest::newRow("sign") << "+14" << false << 0;
}

void TestK4Sim::faDigitRule()
{
    QFETCH(QString, digits);
    QFETCH(bool, ok);
    QFETCH(int, hz);
    // Starts as the opposite of the expected result, so the test fails if FaToHz() leaves the flag
    // untouched.
    bool good = !ok;
    QCOMPARE(FaToHz(digits, &good), hz);
    QCOMPARE(good, ok);
}

void TestK4Sim::splitting_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QByteArray>("pending");
    QTest::newRow("several on one line")
        << QByteArray("TU0;LK0;\r\n") << QStringList{QStringLiteral("TU0"), QStringLiteral("LK0")}
        << QByteArray();
    QTest::newRow("separators between")
        << QByteArray(" \r\nKS;\n\n  FA;\r")
        << QStringList{QStringLiteral("KS"), QStringLiteral("FA")} << QByteArray();
    // TCP may cut a command anywhere. The unfinished FA14 has to stay in the buffer so that the
    // bytes arriving next can complete it.
    QTest::newRow("partial tail kept")
        << QByteArray("KS;FA14") << QStringList{QStringLiteral("KS")} << QByteArray("FA14");
    QTest::newRow("blanks before partial dropped")
        << QByteArray("KS;\r\n ME00") << QStringList{QStringLiteral("KS")} << QByteArray("ME00");
    QTest::newRow("empty line") << QByteArray("\r\n") << QStringList{} << QByteArray();
    QTest::newRow("lone semicolons") << QByteArray(";\r\n;") << QStringList{} << QByteArray();
    // Blanks and line ends are dropped only in front of a command. Inside one they belong to the
    // Morse text.
    QTest::newRow("blanks inside kept")
        << QByteArray("KY DE N0CALL K;") << QStringList{QStringLiteral("KY DE N0CALL K")}
        << QByteArray();
}

void TestK4Sim::splitting()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, commands);
    QFETCH(QByteArray, pending);
    // SplitCommands() takes the finished commands out of the buffer it is given and leaves the
    // rest there, so the test passes a copy and inspects it afterwards.
    QByteArray buffer = input;
    QCOMPARE(SplitCommands(buffer), commands);
    QCOMPARE(buffer, pending);
}

void TestK4Sim::commands_data()
{
    // Commands run in order on a fresh radio; the answers are concatenated.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("answers");
    // Sixty characters is the longest Morse text one KY command takes; the rows below try exactly
    // that and one more.
    const QByteArray sixty(60, 'E');
    // Error Checking: what cannot be parsed comes back with "?", a well-formed value out of
    // range gets the current setting; neither changes anything.
    QTest::newRow("KS query") << QByteArray("KS;") << QByteArray("KS020;");
    QTest::newRow("KS set") << QByteArray("KS018;KS;") << QByteArray("KS018;");
    QTest::newRow("KS edges") << QByteArray("KS100;KS;KS008;KS;") << QByteArray("KS100;KS008;");
    // Each refused setting answers with the unchanged speed, and the closing query answers once
    // more, hence three times KS020.
    QTest::newRow("KS out of range")
        << QByteArray("KS007;KS101;KS;") << QByteArray("KS020;KS020;KS020;");
    QTest::newRow("KS not three digits")
        << QByteArray("KS18;KS1;KS0020;KS;") << QByteArray("KS18?;KS1?;KS0020?;KS020;");
    QTest::newRow("ME query") << QByteArray("ME0069;") << QByteArray("ME0069.0010;");
    QTest::newRow("ME set") << QByteArray("ME0069.0030;ME0069;") << QByteArray("ME0069.0030;");
    // The value is checked in two steps: four digits make it well formed, and only then does the
    // range count. 0101 is well formed but too high, so the current 0010 comes back.
    QTest::newRow("ME out of range") << QByteArray("ME0069.0101;ME0069.9999;ME0069;")
                                     << QByteArray("ME0069.0010;ME0069.0010;ME0069.0010;");
    QTest::newRow("ME not four digits")
        << QByteArray("ME0069.7;ME0069.000042;ME0069.;ME0069;")
        << QByteArray("ME0069.7?;ME0069.000042?;ME0069.?;ME0069.0010;");
    QTest::newRow("ME other entry") << QByteArray("ME0070;") << QByteArray("ME0070?;");
    QTest::newRow("VXC") << QByteArray("VXC;VXC1;VXC;VXC0;VXC;") << QByteArray("VXC0;VXC1;VXC0;");
    QTest::newRow("VXC bad") << QByteArray("VXC2;") << QByteArray("VXC2?;");
    QTest::newRow("FA query") << QByteArray("FA;") << QByteArray("FA00014000000;");
    QTest::newRow("FA set") << QByteArray("FA7;FA;FA1805;FA;")
                            << QByteArray("FA00007000000;FA00001805000;");
    QTest::newRow("FA out of range keeps frequency")
        << QByteArray("FA99;FA;") << QByteArray("FA00014000000;FA00014000000;");
    QTest::newRow("FA malformed") << QByteArray("FA14.0;FA000014070000;")
                                  << QByteArray("FA14.0?;FA000014070000?;");
    QTest::newRow("BN") << QByteArray("BN;BN10;BN;BN03;BN;") << QByteArray("BN05;BN10;BN03;");
    QTest::newRow("BN one digit") << QByteArray("BN4;BN0;BN;") << QByteArray("BN4?;BN0?;BN05;");
    QTest::newRow("BN three digits") << QByteArray("BN004;") << QByteArray("BN004?;");
    // Two digits parse, but only 00 to 10 can be selected. Both attempts answer with the current
    // band 05.
    QTest::newRow("BN reserved and transverter")
        << QByteArray("BN11;BN16;BN;") << QByteArray("BN05;BN05;BN05;");
    // BN03 stores 14070 kHz and mode 2 for band 05 and brings up band 03 with 7050 kHz and mode 1.
    // Those are changed to 7150 and 3, BN05 brings back 14070 and 2, and the second BN03 returns
    // 7150 and 3.
    QTest::newRow("BN recalls each band's frequency and mode")
        << QByteArray("FA14070;MD2;BN03;FA;MD;FA7150;MD3;BN05;FA;MD;BN03;FA;MD;")
        << QByteArray("FA00007050000;MD1;FA00014070000;MD2;FA00007150000;MD3;");
    // Selecting the band already in use must not reload its frequency and mode over the current
    // ones.
    QTest::newRow("BN to its own band keeps VFO A")
        << QByteArray("FA14070;MD2;BN05;FA;MD;") << QByteArray("FA00014070000;MD2;");
    QTest::newRow("BN refused keeps the band")
        << QByteArray("FA14070;BN4;FA;BN;") << QByteArray("BN4?;FA00014070000;BN05;");
    QTest::newRow("MD") << QByteArray("MD;MD2;MD;") << QByteArray("MD3;MD2;");
    QTest::newRow("MD no mode") << QByteArray("MD0;MD8;MD12;MD;")
                                << QByteArray("MD0?;MD8?;MD12?;MD3;");
    QTest::newRow("LK") << QByteArray("LK1;LK;LK0;LK;") << QByteArray("LK1;LK0;");
    QTest::newRow("TU") << QByteArray("TU;TU2;TU;TU0;TU;") << QByteArray("TU0;TU2;TU0;");
    QTest::newRow("TU bad") << QByteArray("TU3;") << QByteArray("TU3?;");
    QTest::newRow("TM") << QByteArray("TM;TM1;TM;TM0;TM;") << QByteArray("TM0;TM1;TM0;");
    QTest::newRow("TM bad") << QByteArray("TM2;") << QByteArray("TM2?;");
    QTest::newRow("KY query") << QByteArray("KY;") << QByteArray("KY0;");
    QTest::newRow("KY sixty") << QByteArray("KY " + sixty + ";") << QByteArray();
    QTest::newRow("KY sixty-one") << QByteArray("KY " + sixty + "E;")
                                  << QByteArray("KY " + sixty + "E?;");
    QTest::newRow("KY wait and repeat") << QByteArray("KYW DE;KYR;") << QByteArray();
    QTest::newRow("KY without blank") << QByteArray("KYDE;") << QByteArray("KYDE?;");
    QTest::newRow("unknown") << QByteArray("XX1;") << QByteArray("XX1?;");
    // Commands are taken in either case, and the answers come back in capitals.
    QTest::newRow("lower case") << QByteArray("ks018;ks;bn;") << QByteArray("KS018;BN05;");
    QTest::newRow("digits only") << QByteArray("123;") << QByteArray("123?;");
}

// Each row gets a new RadioState, so its expected answers start from the defaults: 20 WPM, 10 W,
// 14 MHz, band 05 and mode 3. A setting that succeeds adds nothing to the output.
void TestK4Sim::commands()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, answers);
    RadioState radio;
    QByteArray out;
    for (const QString &text : SplitCommands(input))
        out += Execute(radio, Command::parse(text));
    QCOMPARE(out, answers);
}

void TestK4Sim::carrierAndMorseState()
{
    RadioState radio;
    QVERIFY(!radio.isTransmitting());
    Execute(radio, Command::parse(QStringLiteral("TU2")));
    QVERIFY(radio.isTransmitting());
    // TU9 is not a valid value, and a command that is refused must not end the carrier that is on.
    Execute(radio, Command::parse(QStringLiteral("TU9")));
    QVERIFY(radio.isTransmitting());
    Execute(radio, Command::parse(QStringLiteral("TU0")));
    QVERIFY(!radio.isTransmitting());
    Execute(radio, Command::parse(QStringLiteral("TU1")));
    QCOMPARE(radio.tune, Tune::Full);

    Execute(radio, Command::parse(QStringLiteral("KY DE N0CALL")));
    // Of the three texts the 61-character one is refused and leaves no entry. In the next only the
    // first blank after KY is a separator, so " TEST " keeps its outer blanks.
    Execute(radio, Command::parse(QStringLiteral("KY ") + QString(61, QLatin1Char('E'))));
    Execute(radio, Command::parse(QStringLiteral("KY  TEST ")));
    QCOMPARE(radio.morseTexts,
             (QStringList{QStringLiteral("DE N0CALL"), QStringLiteral(" TEST ")}));
}

// An item without ';' chooses commands that start with it but carry more, which spares the plain
// query: BN covers BN04 and not BN. An item that names a complete setting, such as TU2, chooses
// that setting. With a ';' the item means the query alone, so KS; covers KS and not KS024.
void TestK4Sim::chosenForRefusal_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("chosen");
    const QStringList bandAndTune{QStringLiteral("BN"), QStringLiteral("TU2")};
    QTest::newRow("every band change") << bandAndTune << "BN04" << true;
    QTest::newRow("6 m too") << bandAndTune << "BN10" << true;
    QTest::newRow("not the band query") << bandAndTune << "BN" << false;
    QTest::newRow("the TUNE LP carrier") << bandAndTune << "TU2" << true;
    QTest::newRow("not the carrier's end") << bandAndTune << "TU0" << false;
    QTest::newRow("in either case") << bandAndTune << "tu2" << true;
    QTest::newRow("a query named with its ;") << QStringList{QStringLiteral("KS;")} << "KS" << true;
    QTest::newRow("only that query") << QStringList{QStringLiteral("KS;")} << "KS024" << false;
    QTest::newRow("a menu setting, not its query")
        << QStringList{QStringLiteral("ME0069")} << "ME0069" << false;
    QTest::newRow("the menu setting")
        << QStringList{QStringLiteral("ME0069")} << "ME0069.0030" << true;
    QTest::newRow("Morse text") << QStringList{QStringLiteral("KY")} << "KY DE N0CALL" << true;
    QTest::newRow("nothing chosen") << QStringList{} << "BN04" << false;
}

void TestK4Sim::chosenForRefusal()
{
    QFETCH(QStringList, items);
    QFETCH(QString, command);
    QFETCH(bool, chosen);
    QCOMPARE(IsChosen(items, Command::parse(command)), chosen);
}

// The unit of the power field changes between 10 and 11 W. Up to 10 W it holds tenths, so 7 W is
// sent as 70; from 11 W on it holds whole watts, so 11 W is sent as 11. The frame does not say
// which applies.
void TestK4Sim::forwardPowerFollowsThePowerRange_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<int>("tuneLp");
    QTest::addColumn<int>("field");     // as the frame carries it
    QTest::addColumn<int>("tenthsOfW"); // what the program reads it as
    QTest::newRow("7 W, QRP range, tenths") << false << 7 << 70 << 70;
    QTest::newRow("10 W, top of the QRP range") << false << 10 << 100 << 100;
    QTest::newRow("11 W, QRO range, watts") << false << 11 << 11 << 110;
    QTest::newRow("30 W") << false << 30 << 30 << 300;
    // The low TUNE LP setting of 7 W must have no influence when the carrier runs at full power.
    QTest::newRow("full-power TUNE") << true << 7 << FullPowerWatts << 10 * FullPowerWatts;
}

void TestK4Sim::forwardPowerFollowsThePowerRange()
{
    QFETCH(bool, full);
    QFETCH(int, tuneLp);
    QFETCH(int, field);
    QFETCH(int, tenthsOfW);
    RadioState radio;
    radio.tuneLp = tuneLp;
    radio.tune = full ? Tune::Full : Tune::LowPower;
    QCOMPARE(radio.meterForward(), field);
    // The program, knowing the carrier's power, reads the frame back to the same power.
    const std::optional<MeterReading> reading =
        DecodeMeterFrame(QString::fromLatin1(MeterFrame(0, 0, radio.meterForward(), 15)));
    QVERIFY(reading);
    const int watts = full ? FullPowerWatts : tuneLp;
    // Brings both scales to tenths of a watt: a raw 11 in watts becomes 110, while a raw 100 in
    // tenths stays 100.
    const int read = ScaleForCarrier(watts) == PowerScale::Watts ? reading->forwardRaw * 10
                                                                 : reading->forwardRaw;
    QCOMPARE(read, tenthsOfW);
}

// Takes one link through queries, settings, a carrier and a drop from the radio's side, comparing
// the simulator's own records with what the client saw.
void TestK4Sim::roundTrip()
{
    SimulatorThread sim(quickOptions());
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QVERIFY(sim.port() != 0);
    Client c;
    QVERIFY(c.open(sim.port()));
    QTRY_VERIFY_WITH_TIMEOUT(sim.isClientConnected(), Wait);
    QCOMPARE(sim.clientCount(), 1);

    c.send("KS;ME0069;VXC;XX1;\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(c.got, QByteArray("KS020;ME0069.0010;VXC0;XX1?;"), Wait);

    // These nine settings give no answer, so the test cannot wait for bytes. It waits for the
    // total of 4 + 9 = 13 commands instead and reads the state after that.
    c.send("KS025;ME0069.0030;VXC1;FA14070;BN05;MD3;LK1;KY DE N0CALL;TU2;");
    QVERIFY(sim.waitForCommands(13, Wait));
    QVERIFY(sim.isTransmitting());
    QCOMPARE(sim.keyerSpeed(), 25);
    QCOMPARE(sim.tuneLp(), 30);
    QVERIFY(sim.vox());
    QCOMPARE(sim.frequencyHz(), 14070000);
    QCOMPARE(sim.band(), 5);
    QVERIFY(sim.locked());
    QCOMPARE(sim.morseTexts(), QStringList{QStringLiteral("DE N0CALL")});

    c.send("TU0;");
    QVERIFY(sim.waitForCommands(14, Wait));
    QVERIFY(!sim.isTransmitting());
    QCOMPARE(sim.commands().first(), QStringLiteral("KS;"));
    QCOMPARE(sim.commands().last(), QStringLiteral("TU0;"));
    // received() holds the raw bytes with their line ends, while commands() holds the split
    // commands.
    QCOMPARE(sim.received(), QByteArray("KS;ME0069;VXC;XX1;\r\nKS025;ME0069.0030;VXC1;FA14070;"
                                        "BN05;MD3;LK1;KY DE N0CALL;TU2;TU0;"));
    // The client has everything by now, as the last commands sent nothing back.
    QCOMPARE(sim.sent(), c.got);
    QVERIFY(sim.warnings().isEmpty());

    const QStringList lines = sim.transcript();
    const auto has = [&lines](const QString &pattern) {
        return !lines.filter(QRegularExpression(pattern)).isEmpty();
    };
    QVERIFY(has(QStringLiteral(R"(^\d\d:\d\d:\d\d\.\d\d\d <- TU2;$)")));
    QVERIFY(has(QStringLiteral(R"(^\d\d:\d\d:\d\d\.\d\d\d -> KS020;$)")));

    // clear() forgets what was said, not what the radio is set to.
    sim.clear();
    QVERIFY(sim.commands().isEmpty());
    QVERIFY(sim.sent().isEmpty());
    QVERIFY(sim.transcript().isEmpty());
    QVERIFY(sim.morseTexts().isEmpty());
    QCOMPARE(sim.keyerSpeed(), 25);

    // TU0 has already ended the carrier, so this drop must add no warning.
    sim.dropClient();
    QTRY_COMPARE_WITH_TIMEOUT(c.socket.state(), QAbstractSocket::UnconnectedState, Wait);
    QVERIFY(!sim.isClientConnected());
    QVERIFY(sim.warnings().isEmpty());
}

// A lost link must be reported when the carrier is on, and the radio's state must outlive the
// link, so that a second client can end the carrier the first one left behind.
void TestK4Sim::linkLostWhileTransmitting()
{
    SimulatorThread sim(quickOptions());
    QVERIFY(sim.start());
    {
        Client c;
        QVERIFY(c.open(sim.port()));
        c.send("TU2;");
        QVERIFY(sim.waitForCommands(1, Wait));
        c.socket.disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(!sim.warnings().isEmpty(), Wait);
    }
    QCOMPARE(sim.warnings().size(), 1);
    QVERIFY(sim.warnings().first().startsWith(QStringLiteral("WARNING:")));
    QVERIFY(sim.warnings().first().contains(QStringLiteral("while transmitting")));
    // The warning is also written to the transcript, word for word.
    QVERIFY(sim.transcript().contains(sim.warnings().first()));
    // The radio does not stop its carrier because the link went away.
    QVERIFY(sim.isTransmitting());

    Client again;
    QVERIFY(again.open(sim.port()));
    QTRY_COMPARE_WITH_TIMEOUT(sim.clientCount(), 2, Wait);
    // Commands are counted over all links of one simulator: this is the second, and the third
    // client's TU2 below is number 3.
    again.send("TU0;");
    QVERIFY(sim.waitForCommands(2, Wait));
    QVERIFY(!sim.isTransmitting());

    // A radio-side drop without a carrier is not worth a warning; with one it is.
    sim.dropClient();
    QCOMPARE(sim.warnings().size(), 1);
    Client third;
    QVERIFY(third.open(sim.port()));
    third.send("TU2;");
    QVERIFY(sim.waitForCommands(3, Wait));
    sim.dropClient();
    QCOMPARE(sim.warnings().size(), 2);
}

void TestK4Sim::carrierTooLong()
{
    Options o = quickOptions();
    // The limit is set very low so that the warning comes quickly. TU0 is never sent, so the
    // carrier is sure to outlast it.
    o.maxCarrierMs = 50;
    SimulatorThread sim(o);
    QVERIFY(sim.start());
    Client c;
    QVERIFY(c.open(sim.port()));
    c.send("TU2;");
    QTRY_VERIFY_WITH_TIMEOUT(!sim.warnings().isEmpty(), Wait);
    QVERIFY(sim.warnings().first().startsWith(QStringLiteral("WARNING:")));
    QVERIFY(sim.warnings().first().contains(QStringLiteral("longer than 50 ms")));
}

// A reply in two writes shows whether a reader can join the pieces. The client gets the complete
// answer, while the transcript shows the cut: KS020; goes out as KS0 and 20;.
void TestK4Sim::splitReplies()
{
    Options o = quickOptions();
    o.splitReplies = true;
    SimulatorThread sim(o);
    QVERIFY(sim.start());
    Client c;
    QVERIFY(c.open(sim.port()));
    c.send("KS;");
    QTRY_COMPARE_WITH_TIMEOUT(c.got, QByteArray("KS020;"), Wait);
    const QStringList writes = sim.transcript().filter(QStringLiteral(" -> "));
    QCOMPARE(writes.size(), 2);
    QVERIFY(writes.at(0).endsWith(QStringLiteral(" -> KS0")));
    QVERIFY(writes.at(1).endsWith(QStringLiteral(" -> 20;")));
}

void TestK4Sim::closeAfterCommands()
{
    Options o = quickOptions();
    // The link closes after the second command, although the third arrives in the same write.
    o.closeAfterCommands = 2;
    SimulatorThread sim(o);
    QVERIFY(sim.start());
    Client c;
    QVERIFY(c.open(sim.port()));
    c.send("KS;VXC;KS;");
    QTRY_COMPARE_WITH_TIMEOUT(c.socket.state(), QAbstractSocket::UnconnectedState, Wait);
    // The answers before the close still arrive; the third command is never carried out.
    QCOMPARE(c.got, QByteArray("KS020;VXC0;"));
    QCOMPARE(sim.commands(), (QStringList{QStringLiteral("KS;"), QStringLiteral("VXC;")}));

    // Each link gets its own count.
    Client next;
    QVERIFY(next.open(sim.port()));
    // One command is below the limit of two, so this link stays open. Had the count carried over
    // from the first link, it would have been closed.
    next.send("KS;");
    QTRY_COMPARE_WITH_TIMEOUT(next.got, QByteArray("KS020;"), Wait);
    QCOMPARE(next.socket.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(sim.clientCount(), 2);
}

void TestK4Sim::unsolicitedOutput()
{
    Options o = quickOptions();
    o.unsolicited = "FA00014000000;";
    o.unsolicitedBeforeReply = true;
    {
        SimulatorThread sim(o);
        QVERIFY(sim.start());
        Client c;
        QVERIFY(c.open(sim.port()));
        // LK1 has no answer, so nothing is put in front of it. Only the KS reply is preceded by
        // the unsolicited text, which therefore appears once.
        c.send("LK1;KS;");
        QTRY_COMPARE_WITH_TIMEOUT(c.got, QByteArray("FA00014000000;KS020;"), Wait);
        QCOMPARE(sim.transcript().filter(QStringLiteral(" -> ")).size(), 1); // one write
    }
    o.unsolicitedBeforeReply = false;
    o.unsolicitedEveryMs = 20;
    SimulatorThread sim(o);
    QVERIFY(sim.start());
    Client c;
    QVERIFY(c.open(sim.port()));
    // No command is sent on this link. Two copies in a row can only come from the timer, and they
    // show that it repeats.
    QTRY_VERIFY_WITH_TIMEOUT(c.got.startsWith("FA00014000000;FA00014000000;"), Wait);
}

void TestK4Sim::lateAndMissingReplies()
{
    Options o = quickOptions();
    o.replyDelayMs = 300;
    {
        SimulatorThread sim(o);
        QVERIFY(sim.start());
        Client c;
        QVERIFY(c.open(sim.port()));
        QElapsedTimer clock;
        clock.start();
        // The answers must survive the delay in their order and complete, not only arrive late.
        c.send("KS;VXC;");
        QTRY_COMPARE_WITH_TIMEOUT(c.got, QByteArray("KS020;VXC0;"), Wait);
        QVERIFY(clock.elapsed() >= o.replyDelayMs); // a lower bound only: cannot be early
    }
    o.replyDelayMs = 0;
    o.noReplies = true;
    SimulatorThread sim(o);
    QVERIFY(sim.start());
    Client c;
    QVERIFY(c.open(sim.port()));
    // A query, an unknown command and a setting: none may produce output, not even the refusal,
    // yet the setting has to take effect.
    c.send("KS;XX1;KS030;");
    QVERIFY(sim.waitForCommands(3, Wait));
    QCOMPARE(sim.keyerSpeed(), 30); // still carried out
    QVERIFY(sim.sent().isEmpty());
}

// Traced for the echoed row: BN04 is refused, the BN query still gives band 05, TU2 is refused, TU
// then reports no carrier, and the KS query is refused. KS024 is not covered by the item KS; and
// runs silently. The bare row has the same order with the command text left out of the refusals.
void TestK4Sim::refusesChosenCommands_data()
{
    QTest::addColumn<bool>("bare");
    QTest::addColumn<QByteArray>("answers");
    QTest::newRow("echoed") << false << QByteArray("BN04?;BN05;TU2?;TU0;KS?;");
    QTest::newRow("bare") << true << QByteArray("?;BN05;?;TU0;?;");
}

void TestK4Sim::refusesChosenCommands()
{
    QFETCH(bool, bare);
    QFETCH(QByteArray, answers);
    Options o = quickOptions();
    o.refuse = QStringList{QStringLiteral("BN"), QStringLiteral("TU2"), QStringLiteral("KS;")};
    o.refuseBare = bare;
    SimulatorThread sim(o);
    QVERIFY(sim.start());
    Client c;
    QVERIFY(c.open(sim.port()));
    c.send("BN04;BN;TU2;TU;KS;KS024;\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(c.got, answers, Wait);
    // KS024 sends nothing back, so complete answers do not prove it has run. Refused commands are
    // counted as well, which makes the total six.
    QVERIFY(sim.waitForCommands(6, Wait));
    // Refused is not carried out; what was not chosen still is.
    QCOMPARE(sim.band(), 5);
    QVERIFY(!sim.isTransmitting());
    QCOMPARE(sim.keyerSpeed(), 24);
}

void TestK4Sim::morseDuringACarrierIsWarnedAbout()
{
    SimulatorThread sim(quickOptions());
    QVERIFY(sim.start());
    Client c;
    QVERIFY(c.open(sim.port()));
    // The closing KY query works as a marker: its answer comes after the commands before it have
    // been carried out, so the records can be read once KY0 arrives.
    c.send("TU2;KY DE N0CALL;TU0;KY DE N0CALL;KY;");
    QTRY_COMPARE_WITH_TIMEOUT(c.got, QByteArray("KY0;"), Wait);
    // Only the first text falls inside the carrier. It is warned about but still accepted, so both
    // texts are recorded.
    QCOMPARE(sim.warnings().size(), 1);
    QVERIFY(sim.warnings().first().contains(QStringLiteral("TUNE carrier is still on")));
    QCOMPARE(sim.morseTexts().size(), 2);
}

void TestK4Sim::refusesOtherAddresses()
{
    Options o = quickOptions();
    // An address from the range reserved for documentation, so it belongs to no real host. The
    // simulator must refuse to listen on anything but loopback.
    o.address = QHostAddress(QStringLiteral("192.0.2.1"));
    SimulatorThread sim(o);
    QVERIFY(!sim.start());
    QVERIFY(sim.errorString().contains(QStringLiteral("loopback")));
}

namespace {

// The SWR of every meter frame in `bytes`, in order; -1 for a frame no reading comes from.
QList<int> MeterSwrs(const QByteArray &bytes)
{
    QList<int> swrs;
    QString pending = QString::fromLatin1(bytes);
    for (const QString &frame : pending.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Answers to other commands share the stream with the frames and are passed over.
        if (!frame.startsWith(QLatin1String("TM")))
            continue;
        // Splitting removes the ';', and the decoder expects a complete frame, so it is put back.
        const std::optional<MeterReading> reading = DecodeMeterFrame(frame + QLatin1Char(';'));
        swrs.append(reading ? reading->swrTenths : -1);
    }
    return swrs;
}

} // namespace

// Calls the tuner with a frequency in kHz and the milliseconds since keying, so no real time
// passes. SWR values are in tenths throughout, 11 meaning 1.1.
void TestK4Sim::tunerSettlesPerSegment()
{
    Tuner tuner(1000, {10130});
    QCOMPARE(tuner.Swr(10110, 0), Tuner::StartSwrTenths);
    // 45 at the start and 11 at the end differ by 34; half of that off 45 leaves 28.
    QCOMPARE(tuner.Swr(10110, 500), 28); // halfway from 4.5 to 1.1
    QCOMPARE(tuner.Swr(10110, 1000), 11);
    QCOMPARE(tuner.Swr(10110, 0), 11);                    // remembered
    QCOMPARE(tuner.Swr(14010, 0), Tuner::StartSwrTenths); // another segment is not
    QCOMPARE(tuner.Swr(10130, 5000), Tuner::NoMatchSwrTenths);
    // A segment without a match begins at the starting SWR on each new carrier, unlike 10110,
    // which went straight to 11 the second time.
    QCOMPARE(tuner.Swr(10130, 0), Tuner::StartSwrTenths); // never learnt

    // The frames are what the program reads; the bad ones are none.
    QCOMPARE(MeterFrame(0, 0, 30, 11), QByteArray("TM000000030011;"));
    // The power field has three digits, so 1000 is limited to 999. A fourth digit would shift the
    // SWR field behind it.
    QCOMPARE(DecodeMeterFrame(QString::fromLatin1(MeterFrame(1, 2, 1000, 45)))->forwardRaw, 999);
    for (int n = 0; n < BadMeterFrameKinds; ++n)
        QVERIFY(!DecodeMeterFrame(QString::fromLatin1(BadMeterFrame(n))));
}

// Follows the frames through three conditions: keyed without TM1, keyed with it on a segment that
// finds a match, and keyed on one that does not. One simulator and link serve all three, so the
// command totals waited for keep growing.
void TestK4Sim::meterFramesWhileKeyed()
{
    Options o = quickOptions();
    // Equal limits fix the interval between frames at 5 ms, so each pause of 50 ms below leaves
    // room for about ten frames that must not come.
    o.meterMinMs = o.meterMaxMs = 5;
    o.tunerSettleMs = 100;
    o.neverMatchKHz = {10130};
    SimulatorThread sim(o);
    QVERIFY(sim.start());
    Client c;
    QVERIFY(c.open(sim.port()));

    // Keyed without TM1: nothing to read.
    c.send("FA10110;ME0069.0025;TU2;");
    QVERIFY(sim.waitForCommands(3, Wait));
    QTest::qWait(50);
    c.send("TU0;TM1;");
    QVERIFY(sim.waitForCommands(5, Wait));
    QVERIFY(MeterSwrs(c.got).isEmpty());

    // Keyed with TM1: high at first, the segment's match after the settle time.
    c.send("TU2;");
    // Waits until the latest frame shows the settled 1.1, which needs the carrier to stay on for
    // the 100 ms set above.
    QTRY_VERIFY_WITH_TIMEOUT(MeterSwrs(c.got).endsWith(11), Wait);
    // The answer to a query sent behind TU0 comes after every frame sent before it, on the
    // one connection: once it is here, nothing of the carrier is still on its way.
    c.send("TU0;KS;");
    QVERIFY(sim.waitForCommands(8, Wait));
    QTRY_COMPARE_WITH_TIMEOUT(c.got.count("KS"), 1, Wait);
    const QList<int> matched = MeterSwrs(c.got);
    // The SWR would be down to 28 after half the settle time, so a first value above 30 shows that
    // the frames began soon after keying.
    QVERIFY(matched.first() > 30);
    QVERIFY(!matched.contains(-1));
    // Read from back to front the values must ascend, so in the order sent the SWR never rises.
    QVERIFY(std::is_sorted(matched.rbegin(), matched.rend()));
    QVERIFY(c.got.contains("TM000000025")); // the TUNE LP power in watts
    QTest::qWait(50);
    QCOMPARE(MeterSwrs(c.got).size(), matched.size()); // none after the carrier

    // A segment that never matches stays above 3:1.
    c.got.clear();
    // TM1 is still in force from the earlier part, so keying alone starts the frames again.
    c.send("FA10130;TU2;");
    QTRY_VERIFY_WITH_TIMEOUT(MeterSwrs(c.got).endsWith(Tuner::NoMatchSwrTenths), Wait);
    // The same marker as before, but with TM0 in place of TU0: the frames are switched off while
    // the carrier stays on. The received bytes were cleared, so one KS is expected again.
    c.send("TM0;KS;");
    QVERIFY(sim.waitForCommands(12, Wait));
    QTRY_COMPARE_WITH_TIMEOUT(c.got.count("KS"), 1, Wait);
    const qsizetype sent = MeterSwrs(c.got).size();
    QTest::qWait(50);
    QCOMPARE(MeterSwrs(c.got).size(), sent); // TM0 stops them while still keyed
    c.send("TU0;");
    QVERIFY(sim.waitForCommands(13, Wait));

    const QStringList lines = sim.transcript();
    QVERIFY(!lines.filter(QRegularExpression(QStringLiteral(" <- TM1;$"))).isEmpty());
    QVERIFY(!lines.filter(QRegularExpression(QStringLiteral(" <- TM0;$"))).isEmpty());
    // Frames a few milliseconds apart would bury the commands in the transcript, so they are not
    // listed singly. One summary line gives their number and the last SWR.
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral(" -> TM"))).isEmpty());
    QVERIFY(!lines
                 .filter(QRegularExpression(
                     QStringLiteral("sent \\d+ TX meter frames, the last with SWR 1\\.1$")))
                 .isEmpty());
}

// Two faults of the meter, one per pass: first no frames at all in spite of TM1, then only frames
// that cannot be decoded.
void TestK4Sim::meterOptions()
{
    for (const bool bad : {false, true}) {
        Options o = quickOptions();
        o.meterMinMs = o.meterMaxMs = 5;
        o.noMeter = !bad;
        o.badMeterFrames = bad;
        SimulatorThread sim(o);
        QVERIFY(sim.start());
        Client c;
        QVERIFY(c.open(sim.port()));
        c.send("TM1;TU2;");
        QVERIFY(sim.waitForCommands(2, Wait));
        if (bad) {
            // The loop below looks for the exact bytes of each kind of bad frame, so enough frames
            // have to be gathered before it runs.
            QTRY_VERIFY_WITH_TIMEOUT(MeterSwrs(c.got).size() >= 8, Wait);
            QVERIFY(!MeterSwrs(c.got).contains(0));
            // MeterSwrs() marks an undecodable frame with -1, so equal counts mean that not one
            // gave a reading.
            QCOMPARE(MeterSwrs(c.got).count(-1), MeterSwrs(c.got).size());
            for (int n = 0; n < BadMeterFrameKinds; ++n)
                QVERIFY(c.got.contains(BadMeterFrame(n)));
        } else {
            // Silence cannot be waited for as a condition, so the test lets about twenty frame
            // intervals pass and then looks.
            QTest::qWait(100);
            QVERIFY(c.got.isEmpty());
        }
        // Ends the carrier before the client goes away, as a link lost while transmitting would
        // add a warning.
        c.send("TU0;");
        QVERIFY(sim.waitForCommands(3, Wait));
    }
}

// The sockets need an event loop but no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestK4Sim)
#include "tst_k4sim.moc"
