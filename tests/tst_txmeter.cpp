// The radio's transmit meter: which frames are readings, what one carrier's readings come
// to, and that meter frames never reach the answers or the log, however many arrive.

#include "radio/BoundedInput.h"
#include "radio/K4Commands.h"
#include "radio/ReplyParser.h"
#include "radio/TxMeter.h"

#include <QTest>

class TestTxMeter : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void oneCarriersReadings();
    void meterFramesAreSplitOff();
    void floodStaysBoundedAndAnswersStillCount();
};

void TestTxMeter::decode_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<int>("alc");
    QTest::addColumn<int>("compression");
    QTest::addColumn<int>("forward");
    QTest::addColumn<int>("swr");
    QTest::newRow("tune carrier") << "TM000000030013;" << true << 0 << 0 << 30 << 13;
    QTest::newRow("every field") << "TM004012100025;" << true << 4 << 12 << 100 << 25;
    QTest::newRow("SWR 999") << "TM000000030999;" << true << 0 << 0 << 30 << 999;
    QTest::newRow("SWR 1.0:1") << "TM999999999010;" << true << 999 << 999 << 999 << 10;
    QTest::newRow("SWR 000 is none") << "TM000000030000;" << false << 0 << 0 << 0 << 0;
    // Below 1.0:1 is no SWR at all: taken as one, it would be the best match there is.
    QTest::newRow("SWR 001 is none") << "TM000000030001;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("SWR 005 is none") << "TM000000030005;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("SWR 009 is none") << "TM000000030009;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("two digits") << "TM12;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("letter inside") << "TM00a000000015;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("13 digits") << "TM0000000300150;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("11 digits") << "TM00000003013;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("blank inside") << "TM 00000030013;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("sign inside") << "TM-00000030013;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("other script's digit")
        << QStringLiteral("TM00000003001\u0663;") << false << 0 << 0 << 0 << 0;
    QTest::newRow("no end") << "TM000000030013" << false << 0 << 0 << 0 << 0;
    QTest::newRow("junk in front") << "xTM000000030013;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("lower case") << "tm000000030013;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("switch echo") << "TM1;" << false << 0 << 0 << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0 << 0 << 0;
}

void TestTxMeter::decode()
{
    QFETCH(QString, frame);
    QFETCH(bool, reading);
    const std::optional<MeterReading> decoded = DecodeMeterFrame(frame);
    QCOMPARE(decoded.has_value(), reading);
    if (!reading)
        return;
    QFETCH(int, alc);
    QFETCH(int, compression);
    QFETCH(int, forward);
    QFETCH(int, swr);
    QCOMPARE(decoded->alc, alc);
    QCOMPARE(decoded->compression, compression);
    QCOMPARE(decoded->forwardRaw, forward);
    QCOMPARE(decoded->swrTenths, swr);
}

void TestTxMeter::oneCarriersReadings()
{
    TxMeter meter;
    meter.Take(u"TM000000030011;"); // before any carrier: says nothing about a stop
    QCOMPARE(meter.Current().count, 0);

    meter.Open();
    for (const char16_t *frame :
         {u"TM000000030045;", u"TM000000030000;", u"TM000000031012;", u"TM000000031005;", u"TM12;",
          u"TM000000029019;", u"TM00a000000015;"})
        meter.Take(frame);
    QCOMPARE(meter.Current().count, 3);
    StopReadings done = meter.Close();
    QCOMPARE(done.count, 3);
    QCOMPARE(done.lastSwrTenths, 19);   // the last before the carrier went off...
    QCOMPARE(done.lowestSwrTenths, 12); // ...is not the best it reached, and 0.5:1 is none
    QCOMPARE(done.lastForwardRaw, 29);
    QCOMPARE(done.malformed, 2); // SWR 000 and 005 are in the radio's form: not malformed

    meter.Take(u"TM000000030011;"); // after the carrier
    QVERIFY(!meter.IsOpen());
    QCOMPARE(meter.Current().count, 0);

    // The next carrier starts from nothing, and one without readings has none.
    meter.Open();
    meter.Take(u"TM000000030000;");
    done = meter.Close();
    QCOMPARE(done.count, 0);
    QCOMPARE(done.lastSwrTenths, 0);
    QCOMPARE(done.lowestSwrTenths, 0);
}

void TestTxMeter::meterFramesAreSplitOff()
{
    // Junk in front of an answer may start with "TM" too: the answer still counts.
    const QStringList frames{QStringLiteral("KS020;"),       QStringLiteral("TM000000030013;"),
                             QStringLiteral("TM12;"),        QStringLiteral("xTM000000030014;"),
                             QStringLiteral("ME0069.0030;"), QStringLiteral("TM0000000300150;"),
                             QStringLiteral("TM00KS021;")};
    const QStringList others{QStringLiteral("KS020;"), QStringLiteral("xTM000000030014;"),
                             QStringLiteral("ME0069.0030;"), QStringLiteral("TM00KS021;")};
    TxMeter meter;
    // Outside a carrier the meter's frames still go nowhere else.
    QCOMPARE(SplitOffMeterFrames(frames, meter), others);
    meter.Open();
    QCOMPARE(SplitOffMeterFrames(frames, meter), others);
    QCOMPARE(meter.Current().count, 1);
    QCOMPARE(meter.Current().lastSwrTenths, 13);
    QCOMPARE(meter.Current().malformed, 2);
}

void TestTxMeter::floodStaysBoundedAndAnswersStillCount()
{
    // The reply path as the window runs it, fed far faster than it looks: each look takes
    // what the link kept, frames it, splits the meter's frames off and picks the answer.
    BoundedInput input;
    input.Expect("KS");
    TxMeter meter;
    meter.Open();
    QString pending;
    QStringList answers;
    const auto look = [&] {
        const QByteArray kept = input.Take();
        QVERIFY(kept.size() <= 2 * BoundedInput::MaxInput + BoundedInput::MaxAnswerFrame);
        pending += InputAsText(kept);
        const QStringList rest = SplitOffMeterFrames(TakeFrames(pending), meter);
        QVERIFY(pending.size() <= MaxPendingReply);
        for (const QString &frame : rest)
            QVERIFY(!IsMeterFrame(frame));
        const QString answer = AnswerFor(rest, KeyerSpeedQuery);
        if (!answer.isEmpty())
            answers.append(answer);
    };

    const QByteArray burst = QByteArray("TM000000030017;TM00a000000015;").repeated(4000);
    int sent = 0;
    for (int k = 0; k < 50; ++k) {
        input.Keep(burst);
        sent += 4000;
        if (k % 10 == 9) {
            // An answer, cut in two by the reads, in the middle of the flood.
            input.Keep("KS0");
            input.Keep("20;" + burst.left(30 * 2000));
            look();
        }
    }
    input.Keep("TM000000030012;KS021;");
    look();

    QCOMPARE(answers.size(), 6);
    QCOMPARE(answers.last(), QStringLiteral("KS021;"));
    const StopReadings done = meter.Close();
    QVERIFY(done.count > 0 && done.count <= sent + 1);
    QCOMPARE(done.lastSwrTenths, 12);
    QCOMPARE(done.lowestSwrTenths, 12);
}

QTEST_GUILESS_MAIN(TestTxMeter)
#include "tst_txmeter.moc"
