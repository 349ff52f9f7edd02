#include "training/Progress.h"

#include <QTest>

#include <limits>

class TestProgress : public QObject
{
    Q_OBJECT
private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void labels_data();
    void labels();
    void fillWidth_data();
    void fillWidth();
};

void TestProgress::roundHalfEven_data()
{
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<int>("expected");
    QTest::newRow("0.5 down to 0") << qint64(1) << qint64(2) << 0;
    QTest::newRow("1.5 up to 2") << qint64(3) << qint64(2) << 2;
    QTest::newRow("2.5 down to 2") << qint64(5) << qint64(2) << 2;
    QTest::newRow("just below half") << qint64(49) << qint64(100) << 0;
    QTest::newRow("just above half") << qint64(51) << qint64(100) << 1;
    QTest::newRow("-0.5 to 0") << qint64(-1) << qint64(2) << 0;
    QTest::newRow("-1.5 to -2") << qint64(-3) << qint64(2) << -2;
    QTest::newRow("-2.5 to -2") << qint64(-5) << qint64(2) << -2;
    QTest::newRow("-0.6 to -1") << qint64(-3) << qint64(5) << -1;
    QTest::newRow("negative denominator") << qint64(3) << qint64(-2) << -2;
    QTest::newRow("zero denominator") << qint64(7) << qint64(0) << 0;
    // Near the top of the range a double cannot tell these apart and doubling the
    // remainder would overflow.
    const qint64 big = std::numeric_limits<qint64>::max();
    QTest::newRow("huge just below half") << big / 2 << big << 0;
    QTest::newRow("huge just above half") << big / 2 + 1 << big << 1;
}

void TestProgress::roundHalfEven()
{
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    QFETCH(int, expected);
    QCOMPARE(RoundHalfEven(numerator, denominator), expected);
}

void TestProgress::labels_data()
{
    QTest::addColumn<int>("pbMax");
    QTest::addColumn<QStringList>("expected"); // for positions 1..pbMax
    QTest::newRow("7 stops") << 7 << QStringList{QStringLiteral("14%"), QStringLiteral("29%"),
                                                 QStringLiteral("43%"), QStringLiteral("57%"),
                                                 QStringLiteral("71%"), QStringLiteral("86%"),
                                                 QStringLiteral("100%")};
    // 1/8, 3/8, 5/8 and 7/8 fall exactly on halves.
    QTest::newRow("8 stops") << 8 << QStringList{QStringLiteral("12%"), QStringLiteral("25%"),
                                                 QStringLiteral("38%"), QStringLiteral("50%"),
                                                 QStringLiteral("62%"), QStringLiteral("75%"),
                                                 QStringLiteral("88%"), QStringLiteral("100%")};
}

void TestProgress::labels()
{
    QFETCH(int, pbMax);
    QFETCH(QStringList, expected);
    QCOMPARE(ProgressLabel(0, pbMax), QStringLiteral("0%"));
    for (int pos = 1; pos <= pbMax; ++pos)
        QCOMPARE(ProgressLabel(pos, pbMax), expected.at(pos - 1));
    QCOMPARE(ProgressLabel(0, 0), QStringLiteral("0%"));
    QCOMPARE(ProgressLabel(3, 0), QStringLiteral("0%"));
}

void TestProgress::fillWidth_data()
{
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << 200 << 0 << 7 << 0;
    QTest::newRow("full") << 200 << 7 << 7 << 200;
    QTest::newRow("third") << 200 << 1 << 3 << 67;
    QTest::newRow("half to even down") << 5 << 1 << 2 << 2; // 2.5
    QTest::newRow("half to even up") << 7 << 1 << 2 << 4;   // 3.5
    QTest::newRow("no maximum") << 200 << 3 << 0 << 0;
    QTest::newRow("wide track") << 2000000000 << 123 << 154 << 1597402597;
}

void TestProgress::fillWidth()
{
    QFETCH(int, track);
    QFETCH(int, pos);
    QFETCH(int, max);
    QFETCH(int, expected);
    QCOMPARE(ProgressFillWidth(track, pos, max), expected);
}

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
