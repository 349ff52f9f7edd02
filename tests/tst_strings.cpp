/*
 * Exercises the text helpers with Qt Test: ASCII upper-casing, zero padding, checking and
 * converting 32-bit integers, and shortening text for the log. Apart from the length test, each
 * check is a pair: the slot ending in _data fills a table, and its partner then runs once per row,
 * fetching the columns by name. A column's type in addColumn must therefore match the one in
 * QFETCH. The tests share no state, so a new case is normally just another row.
 */
#include "util/Strings.h"

#include <QTest>

#include <limits>

// Qt Test finds tests through the meta-object, so each must be a private slot. As Q_OBJECT stands
// in a .cpp file, the .moc include at the end is needed too.
class TestStrings : public QObject
{
    Q_OBJECT
private slots:
    void upperCase_data();
    void upperCase();
    void upperCaseHasNoLengthLimit();
    void leadingZeros_data();
    void leadingZeros();
    void validInteger_data();
    void validInteger();
    void strToInt32_data();
    void strToInt32();
    void elideForLog_data();
    void elideForLog();
};

void TestStrings::upperCase_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("call sign") << QStringLiteral("dl1abc/p") << QStringLiteral("DL1ABC/P");
    // The characters next to the letters in ASCII (` and {, @ and [) must stay as they are, which
    // catches a range that is off by one.
    QTest::newRow("edges a z") << QStringLiteral("`az{@AZ[") << QStringLiteral("`AZ{@AZ[");
    // Only ASCII letters change: the accented ones keep their exact code points.
    QTest::newRow("non-ASCII") << QStringLiteral("m\u00fcller \u00e9\u00df\u0430")
                               << QStringLiteral("M\u00fcLLER \u00e9\u00df\u0430");
}

void TestStrings::upperCase()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(UpperCase(input), expected);
}

void TestStrings::upperCaseHasNoLengthLimit()
{
    // The odd letter at the end shows any cut: a limit of 300 or less would lose the final Q.
    const QString input = QString(300, QLatin1Char('k')) + QLatin1Char('q');
    const QString expected = QString(300, QLatin1Char('K')) + QLatin1Char('Q');
    QCOMPARE(UpperCase(input), expected);
}

void TestStrings::leadingZeros_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact") << QStringLiteral("24") << 2 << QStringLiteral("24");
    QTest::newRow("padded") << QStringLiteral("7") << 2 << QStringLiteral("07");
    // The width is a minimum, so nothing is cut off a longer text.
    QTest::newRow("longer kept") << QStringLiteral("123") << 2 << QStringLiteral("123");
    QTest::newRow("empty") << QString() << 2 << QStringLiteral("00");
    QTest::newRow("zero width") << QStringLiteral("5") << 0 << QStringLiteral("5");
    // A negative width acts like zero: no padding.
    QTest::newRow("negative width") << QStringLiteral("5") << -3 << QStringLiteral("5");
}

void TestStrings::leadingZeros()
{
    QFETCH(QString, input);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(LeadingZeros(input, width), expected);
}

void TestStrings::validInteger_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << QStringLiteral("15") << true;
    QTest::newRow("zero") << QStringLiteral("0") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks only") << QStringLiteral("   ") << false;
    QTest::newRow("decimal point") << QStringLiteral("1.5") << false;
    QTest::newRow("letters") << QStringLiteral("abc") << false;
    // Blanks are allowed only in front of the whole number, not after it or between sign and
    // digits.
    QTest::newRow("leading blank") << QStringLiteral(" 15") << true;
    QTest::newRow("trailing blank") << QStringLiteral("15 ") << false;
    QTest::newRow("blank after sign") << QStringLiteral("- 15") << false;
    QTest::newRow("plus alone") << QStringLiteral("+") << false;
    QTest::newRow("minus alone") << QStringLiteral("-") << false;
    QTest::newRow("plus sign") << QStringLiteral("+15") << true;
    QTest::newRow("minus sign") << QStringLiteral("-15") << true;
    QTest::newRow("two signs") << QStringLiteral("--15") << false;
    // The range is lopsided: 2147483648 is valid only with a minus sign.
    QTest::newRow("max") << QStringLiteral("2147483647") << true;
    QTest::newRow("max+1") << QStringLiteral("2147483648") << false;
    QTest::newRow("min") << QStringLiteral("-2147483648") << true;
    QTest::newRow("min-1") << QStringLiteral("-2147483649") << false;
    // The value counts, not the length: this is 42, while the next row is too large even for 64
    // bits.
    QTest::newRow("long leading zeros") << QStringLiteral("000000000000000000042") << true;
    QTest::newRow("huge") << QStringLiteral("99999999999999999999999") << false;
    QTest::newRow("dollar hex") << QStringLiteral("$1F") << true;
    QTest::newRow("x hex") << QStringLiteral("xff") << true;
    QTest::newRow("X hex") << QStringLiteral("XfF") << true;
    QTest::newRow("0x hex") << QStringLiteral("0x1a") << true;
    QTest::newRow("0X hex") << QStringLiteral("0X1A") << true;
    QTest::newRow("signed hex") << QStringLiteral("-$1F") << true;
    QTest::newRow("hex marker alone") << QStringLiteral("$") << false;
    QTest::newRow("0x alone") << QStringLiteral("0x") << false;
    QTest::newRow("bad hex digit") << QStringLiteral("$1G") << false;
    QTest::newRow("hex in decimal") << QStringLiteral("1F") << false;
    QTest::newRow("hex max") << QStringLiteral("$7FFFFFFF") << true;
    // Hex is read as a magnitude, not a bit pattern: $80000000 is 2147483648, one above the
    // maximum, so only its negative fits.
    QTest::newRow("hex bit pattern") << QStringLiteral("$80000000") << false;
    QTest::newRow("hex min") << QStringLiteral("-$80000000") << true;
    QTest::newRow("tab") << QStringLiteral("\t15") << false;
    // Digits from outside ASCII do not count, although Unicode classes them as decimal digits.
    QTest::newRow("full-width digits") << QStringLiteral("\uff11\uff15") << false;
}

void TestStrings::validInteger()
{
    QFETCH(QString, input);
    QFETCH(bool, valid);
    QCOMPARE(ValidInteger(input), valid);
}

void TestStrings::strToInt32_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("plain") << QStringLiteral("15") << qint32(15);
    QTest::newRow("leading zeros") << QStringLiteral("007") << qint32(7);
    QTest::newRow("blanks and sign") << QStringLiteral("  -15") << qint32(-15);
    QTest::newRow("plus") << QStringLiteral("+7") << qint32(7);
    // $1F is 1 * 16 + 15 = 31; a sign in front applies to the whole value.
    QTest::newRow("dollar hex") << QStringLiteral("$1F") << qint32(31);
    QTest::newRow("negative hex") << QStringLiteral("-$1F") << qint32(-31);
    QTest::newRow("0x hex") << QStringLiteral("0x1a") << qint32(26);
    QTest::newRow("max") << QStringLiteral("2147483647") << std::numeric_limits<qint32>::max();
    QTest::newRow("min") << QStringLiteral("-2147483648") << std::numeric_limits<qint32>::min();
    QTest::newRow("hex min") << QStringLiteral("-$80000000") << std::numeric_limits<qint32>::min();
}

void TestStrings::strToInt32()
{
    QFETCH(QString, input);
    QFETCH(qint32, expected);
    // No row expects 12345, so a conversion that reports success without storing a value fails.
    qint32 value = 12345;
    QVERIFY(StrToInt32(input, value));
    QCOMPARE(value, expected);

    // A rejected text leaves the target alone.
    QVERIFY(!StrToInt32(input + QLatin1Char(' '), value));
    // The appended blank makes each row's text invalid, so the value must still be the one from
    // the first call.
    QCOMPARE(value, expected);
}

void TestStrings::elideForLog_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << "KS020;" << 10 << "KS020;";
    QTest::newRow("exactly the limit") << "KS020;" << 6 << "KS020;";
    // The ellipsis counts towards the limit: five characters of text and the ellipsis make 6.
    QTest::newRow("cut with an ellipsis") << "FA00014074000;" << 6 << QStringLiteral("FA000\u2026");
}

void TestStrings::elideForLog()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, expected);
    QCOMPARE(ElideForLog(text, max), expected);
}

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
