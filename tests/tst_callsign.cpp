/*
 * Checks the two steps a typed call sign goes through: TidyCallSign removes blanks and tabs, and
 * IsValidCallSign decides whether the result may be sent. Tidying changes nothing else, not even
 * the case, so whatever is wrong with the input is still there for the validity check to refuse.
 */
#include "util/CallSign.h"

#include <QTest>

class TestCallSign : public QObject
{
    Q_OBJECT
private slots:
    void tidy_data();
    void tidy();
    void valid_data();
    void valid();
};

void TestCallSign::tidy_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    // Lower case survives tidying: the result k1abc is one that the validity table below refuses.
    QTest::newRow("one blank") << QStringLiteral("k1 abc") << QStringLiteral("k1abc");
    QTest::newRow("two adjacent blanks") << QStringLiteral("k1  abc") << QStringLiteral("k1abc");
    QTest::newRow("leading and trailing")
        << QStringLiteral("  K1ABC/P   ") << QStringLiteral("K1ABC/P");
    QTest::newRow("tabs") << QStringLiteral("\tK1\tABC\t") << QStringLiteral("K1ABC");
    // QCOMPARE treats a null and an empty QString as equal, so this row does not fix which of the
    // two comes back.
    QTest::newRow("only blanks") << QStringLiteral(" \t  ") << QString();
    // Nothing is cut after a blank, however long the rest.
    QTest::newRow("long after early blank")
        << QStringLiteral("VE3 ABCDEFGHIJ") << QStringLiteral("VE3ABCDEFGHIJ");
    // Tidying never hides a bad character from the validity check.
    QTest::newRow("keeps everything else")
        << QStringLiteral("k1 ;<>@| \u00e9") << QStringLiteral("k1;<>@|\u00e9");
}

void TestCallSign::tidy()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(TidyCallSign(input), expected);
}

void TestCallSign::valid_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("expected");
    QTest::newRow("plain") << QStringLiteral("K1ABC") << true;
    QTest::newRow("portable") << QStringLiteral("K1ABC/P") << true;
    QTest::newRow("prefix and suffix") << QStringLiteral("VE3/K1ABC/M") << true;
    QTest::newRow("three characters") << QStringLiteral("K1A") << true;
    // "DE " + call sign must fit the radio's 60 characters of Morse text.
    QTest::newRow("57 characters") << QString(57, QLatin1Char('K')) << true;
    // "DE " takes three of the 60 characters: 57 + 3 = 60 still fits, 58 + 3 = 61 does not.
    QTest::newRow("58 characters") << QString(58, QLatin1Char('K')) << false;
    QTest::newRow("two characters") << QStringLiteral("K1") << false;
    QTest::newRow("empty") << QString() << false;
    // A semicolon ends a radio command. Sent as an identification, this would be "KY DE K1;TU2;",
    // whose second part is a command of its own.
    QTest::newRow("command separator") << QStringLiteral("K1;TU2") << false;
    QTest::newRow("trailing separator") << QStringLiteral("K1ABC;") << false;
    QTest::newRow("morse control <") << QStringLiteral("K1<AB") << false;
    QTest::newRow("morse control >") << QStringLiteral("K1>AB") << false;
    QTest::newRow("morse control @") << QStringLiteral("K1@AB") << false;
    QTest::newRow("morse control |") << QStringLiteral("K1|AB") << false;
    QTest::newRow("blank") << QStringLiteral("K1 AB") << false;
    QTest::newRow("line break") << QStringLiteral("K1AB\r\n") << false;
    QTest::newRow("lower case") << QStringLiteral("k1abc") << false;
    // Unicode counts this as a capital letter and the next row's character as a digit, so a check
    // by Unicode class would let both through; only the ASCII ranges will do.
    QTest::newRow("accented capital") << QStringLiteral("K1\u00c9AB") << false;
    QTest::newRow("fullwidth digit") << QStringLiteral("K\uff11ABC") << false;
}

void TestCallSign::valid()
{
    QFETCH(QString, call);
    QFETCH(bool, expected);
    QCOMPARE(IsValidCallSign(call), expected);
}

QTEST_GUILESS_MAIN(TestCallSign)
#include "tst_callsign.moc"
