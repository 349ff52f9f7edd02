/*
 * Checks the band table, the stop lists and the texts built for a stop. Visit walks a row from
 * start to stop and gathers what FormatStrings writes for the operator (MHz) and for the radio
 * (kHz, or Hz on 60 m); the tests compare these lists with fixed values and with the C locale's
 * output. Rows count from 1 in BandStops and FormatStrings but from 0 in the frequency array,
 * hence the i - 1 at the lookups. The 60 m row follows a fixed channel list instead of even steps.
 */
#include "training/BandPlan.h"

#include <QTest>

namespace {

// The operator-facing and radio texts of every stop the run visits on row i.
struct Visited
{
    QStringList mhz;
    QStringList radio;
};

Visited Visit(int i, const QLocale &locale)
{
    Visited v;
    const Tvalues &row = frequency[std::size_t(i - 1)];
    qint32 currentFreq = row.start;
    int count = 1;
    QString xmtStr;
    QString xmt2Str;
    // FormatStrings takes currentFreq by reference and may replace it: on 60 m with count 1,
    // 5250000 becomes 5332000. The step is therefore added to the replaced value, and count must
    // rise with each pass because it picks the channel.
    while (row.stop >= currentFreq) {
        FormatStrings(xmtStr, xmt2Str, currentFreq, i, count, locale);
        v.mhz << xmtStr;
        v.radio << xmt2Str;
        currentFreq += row.step;
        count += 1;
    }
    return v;
}

} // namespace

class TestBandPlan : public QObject
{
    Q_OBJECT
private slots:
    void stopsMatchSegmentCount();
    void channels60m();
    void bandEnds_data();
    void bandEnds();
    void decimalComma();
    void radioTextIgnoresLocale_data();
    void radioTextIgnoresLocale();
    void countOutside60mChannels();
};

void TestBandPlan::stopsMatchSegmentCount()
{
    int total = 0;
    for (int i = 1; i <= BandCount; ++i) {
        const Tvalues &row = frequency[std::size_t(i - 1)];
        const QList<qint32> stops = BandStops(i);
        // The band name is the failure message, so a mismatch tells which row of the loop broke.
        QVERIFY2(stops.size() == row.seg, row.band);
        // The 60 m stops come from the channel list, so that row is exempt from the upper limit.
        QVERIFY2(stops.last() <= row.stop || i == Band60m, row.band);
        total += int(stops.size());
    }
    QCOMPARE(total, 154);
    // Row numbers run from 1 to BandCount; the numbers just outside give an empty list rather than
    // a read past the table.
    QVERIFY(BandStops(0).isEmpty());
    QVERIFY(BandStops(BandCount + 1).isEmpty());
}

void TestBandPlan::channels60m()
{
    QCOMPARE(QString::fromLatin1(frequency[Band60m - 1].band), QStringLiteral("60m"));
    const QList<qint32> expected(freq60m.begin(), freq60m.end());
    QCOMPARE(BandStops(Band60m), expected);

    const Visited v = Visit(Band60m, QLocale::c());
    // Channels are not all whole kHz (5358.5), so this band's radio text is in Hz and its MHz text
    // has four decimals. The extra parentheses keep the commas inside the braces from splitting
    // the macro's arguments.
    QCOMPARE(v.radio, (QStringList{QStringLiteral("5332000"), QStringLiteral("5348000"),
                                   QStringLiteral("5358500"), QStringLiteral("5373000"),
                                   QStringLiteral("5405000")}));
    QCOMPARE(v.mhz, (QStringList{QStringLiteral("5.3320"), QStringLiteral("5.3480"),
                                 QStringLiteral("5.3585"), QStringLiteral("5.3730"),
                                 QStringLiteral("5.4050")}));
}

void TestBandPlan::bandEnds_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QStringList>("firstTwo");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("lastRadio");
    QTest::newRow("160m") << 1 << "160m"
                          << QStringList{QStringLiteral("1.805"), QStringLiteral("1.815")}
                          << "1.995"
                          << "1995";
    QTest::newRow("80m") << 2 << "80m"
                         << QStringList{QStringLiteral("3.510"), QStringLiteral("3.530")} << "3.990"
                         << "3990";
    // With only two stops on this band, the second of firstTwo is also the last: 10.110, then
    // 10.130.
    QTest::newRow("30m") << 5 << "30m"
                         << QStringList{QStringLiteral("10.110"), QStringLiteral("10.130")}
                         << "10.130"
                         << "10130";
    QTest::newRow("10m") << 10 << "10m"
                         << QStringList{QStringLiteral("28.050"), QStringLiteral("28.150")}
                         << "29.650"
                         << "29650";
    QTest::newRow("6m") << 11 << "6m"
                        << QStringList{QStringLiteral("50.100"), QStringLiteral("50.300")}
                        << "53.900"
                        << "53900";
}

void TestBandPlan::bandEnds()
{
    QFETCH(int, row);
    QFETCH(QString, band);
    QFETCH(QStringList, firstTwo);
    QFETCH(QString, last);
    QFETCH(QString, lastRadio);
    QCOMPARE(QString::fromLatin1(frequency[std::size_t(row - 1)].band), band);
    const Visited v = Visit(row, QLocale::c());
    // A mismatch here leaves the test function, so last() below is reached only with a non-empty
    // list.
    QCOMPARE(v.mhz.mid(0, 2), firstTwo);
    QCOMPARE(v.mhz.last(), last);
    QCOMPARE(v.radio.last(), lastRadio);
    // The radio text is the kHz value of the same stop.
    for (qsizetype k = 0; k < v.mhz.size(); ++k)
        QCOMPARE(v.radio.at(k), QString(v.mhz.at(k)).remove(QLatin1Char('.')));
}

void TestBandPlan::decimalComma()
{
    const QLocale german(QLocale::German);
    QString xmtStr, xmt2Str;
    // A variable rather than a literal, because FormatStrings may write to it; the 60 m call below
    // checks the new value.
    qint32 freq = 1805000;
    FormatStrings(xmtStr, xmt2Str, freq, 1, 1, german);
    QCOMPARE(xmtStr, QStringLiteral("1,805"));
    QCOMPARE(xmt2Str, QStringLiteral("1805"));

    freq = 5250000;
    FormatStrings(xmtStr, xmt2Str, freq, Band60m, 1, german);
    QCOMPARE(freq, 5332000);
    QCOMPARE(xmtStr, QStringLiteral("5,3320"));
    QCOMPARE(xmt2Str, QStringLiteral("5332000"));
}

void TestBandPlan::radioTextIgnoresLocale_data()
{
    // These locales write numbers differently from C: German groups digits with a dot, Swiss
    // German with an apostrophe, and Egyptian Arabic has digits of its own.
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("German") << QLocale(QLocale::German);
    QTest::newRow("Swiss German") << QLocale(QLocale::German, QLocale::Switzerland);
    QTest::newRow("French") << QLocale(QLocale::French);
    QTest::newRow("Hindi") << QLocale(QLocale::Hindi, QLocale::India);
    QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Egypt);
}

// Group separators or native digits in the text sent to the radio would make it a
// different command, so it must be plain ASCII digits in every locale.
void TestBandPlan::radioTextIgnoresLocale()
{
    QFETCH(QLocale, locale);
    for (int i = 1; i <= BandCount; ++i) {
        const Visited v = Visit(i, locale);
        const Visited plain = Visit(i, QLocale::c());
        QCOMPARE(v.radio, plain.radio);
        // Equality with the C locale's text would also hold if both had a stray character, so the
        // digits are checked as well.
        for (const QString &text : v.radio) {
            for (QChar c : text)
                QVERIFY2(c >= QLatin1Char('0') && c <= QLatin1Char('9'), qPrintable(text));
        }
    }
}

// Counts 1 to 5 select a 60 m channel. Any of these other counts must leave the frequency as it
// came in, still written in Hz, and must not index the channel list.
void TestBandPlan::countOutside60mChannels()
{
    for (int count : {0, -1, 6, 1000}) {
        QString xmtStr, xmt2Str;
        qint32 freq = 5250000;
        FormatStrings(xmtStr, xmt2Str, freq, Band60m, count, QLocale::c());
        QCOMPARE(freq, 5250000);
        QCOMPARE(xmt2Str, QStringLiteral("5250000"));
    }
}

QTEST_GUILESS_MAIN(TestBandPlan)
#include "tst_bandplan.moc"
