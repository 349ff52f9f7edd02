// The command texts that go to the radio, zero-padded to the widths it documents.

#include "radio/K4Commands.h"
#include "radio/Morse.h"

#include <QtTest>

class K4CommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void morseDuration_data();
    void morseDuration();
    void refusedLines_data();
    void refusedLines();
};

// The commands are built while the rows are added, so texts() has only two finished strings to
// compare.
void K4CommandsTest::texts_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    // Bands are numbered from 1 in the program and from 0 in the command, so 1 gives 00 and 11
    // gives 10.
    QTest::newRow("160 m") << BandCommand(1) << "BN00;";
    QTest::newRow("30 m") << BandCommand(5) << "BN04;";
    QTest::newRow("6 m") << BandCommand(11) << "BN10;";
    QTest::newRow("keyer speed set") << KeyerSpeedCommand(QStringLiteral("24")) << "KS024;";
    QTest::newRow("keyer speed 18") << KeyerSpeedCommand(QStringLiteral("18")) << "KS018;";
    QTest::newRow("keyer speed 8") << KeyerSpeedCommand(QStringLiteral("8")) << "KS008;";
    QTest::newRow("keyer speed 100") << KeyerSpeedCommand(QStringLiteral("100")) << "KS100;";
    QTest::newRow("TUNE LP 7 W") << TuneLpCommand(QStringLiteral("7")) << "ME0069.0007;";
    QTest::newRow("TUNE LP 30 W") << TuneLpCommand(QStringLiteral("30")) << "ME0069.0030;";
    QTest::newRow("TUNE LP 100 W keeps four digits")
        << TuneLpCommand(QStringLiteral("100")) << "ME0069.0100;";
    QTest::newRow("VOX on") << VoxCommand(QStringLiteral("1")) << "VXC1;";
    // The digits go out exactly as given, without padding, and a lock command follows in the same
    // line.
    QTest::newRow("60 m channel in hertz")
        << FrequencyCommand(QStringLiteral("5332000")) << "FA5332000;LK1;";
    QTest::newRow("kilohertz") << FrequencyCommand(QStringLiteral("1805")) << "FA1805;LK1;";
    QTest::newRow("identification") << IdentCommand(QStringLiteral("K1ABC/P")) << "KY DE K1ABC/P;";
}

void K4CommandsTest::texts()
{
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QCOMPARE(command, expected);
}

void K4CommandsTest::morseDuration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("ms");
    // PARIS is 43 dot lengths without its closing word gap; a dot is 60 ms at 20 WPM.
    QTest::newRow("PARIS at 20 WPM") << "PARIS" << 20 << 43 * 60;
    // D E, a word gap, K 1 A B C: 11 + 7 + 63 dot lengths.
    QTest::newRow("identification at 24 WPM") << "DE K1ABC" << 24 << 81 * 50;
    // A dot lasts 1200 / WPM milliseconds, so the same 81 dot lengths take 50 ms each at 24 WPM
    // and 120 ms each at 10.
    QTest::newRow("identification at 10 WPM") << "DE K1ABC" << 10 << 81 * 120;
    // The slash is dash dot dot dash dot: 3 + 1 + 1 + 3 + 1 for the marks plus four gaps of 1
    // makes 13.
    QTest::newRow("slash") << "/" << 12 << 13 * 100;
    QTest::newRow("empty") << "" << 24 << 0;
}

void K4CommandsTest::morseDuration()
{
    QFETCH(QString, text);
    QFETCH(int, wpm);
    QFETCH(int, ms);
    QCOMPARE(MorseDurationMs(text, wpm), ms);
}

// A ';' ends a command, so a line with Morse text may hold just the one at its end, while other
// commands may share a line. A carriage return or line feed is refused wherever it stands.
void K4CommandsTest::refusedLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("refused");
    QTest::newRow("identification") << "KY DE K1ABC/P;" << false;
    QTest::newRow("two commands in one line") << "TU0;LK0;" << false;
    QTest::newRow("empty line") << "" << false;
    QTest::newRow("Morse text ending a command early") << "KY DE K1ABC;TU2;" << true;
    QTest::newRow("Morse text with a ';' inside") << "KY DE K1;ABC;" << true;
    QTest::newRow("carriage return") << "KY DE K1ABC\rTU2;" << true;
    QTest::newRow("line feed") << "KS020;\nTU2;" << true;
    QTest::newRow("line end at the end") << "TU0;\r\n" << true;
}

void K4CommandsTest::refusedLines()
{
    QFETCH(QString, line);
    QFETCH(bool, refused);
    // CommandLineRefusal() returns the reason as text, and an empty text means the line may be
    // sent.
    QCOMPARE(!CommandLineRefusal(line).isEmpty(), refused);
}

// Only strings and numbers are handled, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(K4CommandsTest)
#include "tst_k4commands.moc"
