/*
 * Runs ReadRtf on RTF written here or damaged on purpose, and checks the QTextDocument it fills.
 * Wrap puts a header round a short body, and FormatOf looks up the format at a given text. A slot
 * ending in _data fills a table, and Qt Test runs the slot of the same name once for each row.
 * Well-formed input must succeed with exact text or formats; malformed or cut input must be
 * refused; random damage only has to let the reader return. Each read gets a fresh document, so
 * the tests do not depend on their order.
 */
#include "info/RtfReader.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// The space after \deff0 ends that control word and is not text, so a body may start with a digit
// without lengthening the parameter.
QByteArray Wrap(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0 " + body + "}";
}

// The format of the first character of `text` in `doc`.
QTextCharFormat FormatOf(const QTextDocument &doc, const QString &text)
{
    const QTextCursor found = doc.find(text);
    // Missing text gives a default format, so a check for bold, italic or a font family then fails
    // in the calling test.
    if (found.isNull())
        return QTextCharFormat();
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // charFormat() describes the character before the cursor, hence one past the start: a match at
    // 10 is read from position 11.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

} // namespace

class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    void formatting();
    void characters_data();
    void characters();
    void malformed_data();
    void malformed();
    void everyCutIsReported();
    void randomDamage();
};

void TestRtf::formatting()
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Calibri;}{\\f1\\fnil Arial;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "{\\*\\generator Fixture;}\\pard\\f0\\fs22"
        "{\\b Heading:}\\par\n"
        "{\\cf1 Red text\\par}\n"
        "after group \\i it\\i0  \\ul u1\\ulnone  \\ul u2\\ul0  \\b bo\\b0 \\par\n"
        "\\qc\\f1\\fs36 Big\\plain  plain\\par}";
    QTextDocument doc;
    QString error;
    QVERIFY2(ReadRtf(rtf, &doc, &error), qPrintable(error));

    QCOMPARE(doc.blockCount(), 5); // the final \par opens an empty last paragraph
    QCOMPARE(doc.findBlockByNumber(0).text(), QStringLiteral("Heading:"));
    QCOMPARE(doc.findBlockByNumber(1).text(), QStringLiteral("Red text"));
    QCOMPARE(doc.findBlockByNumber(2).text(), QStringLiteral("after group it u1 u2 bo"));

    const QTextCharFormat heading = FormatOf(doc, QStringLiteral("Heading"));
    QCOMPARE(heading.fontWeight(), int(QFont::Bold));
    QCOMPARE(heading.fontFamilies().toStringList(), QStringList{QStringLiteral("Calibri")});
    // \fs counts half-points: 22 gives 11 pt, and the 36 further down gives 18 pt.
    QCOMPARE(heading.fontPointSize(), 11.0);

    QCOMPARE(FormatOf(doc, QStringLiteral("Red")).foreground().color(), QColor(255, 0, 0));

    // Leaving a group restores what was set before it.
    const QTextCharFormat after = FormatOf(doc, QStringLiteral("after"));
    QCOMPARE(after.fontWeight(), int(QFont::Normal));
    // No brush means that the colour is unset again, not that it is set to black.
    QCOMPARE(after.foreground().style(), Qt::NoBrush);
    QVERIFY(!after.fontItalic());

    QVERIFY(FormatOf(doc, QStringLiteral("it")).fontItalic());
    QVERIFY(FormatOf(doc, QStringLiteral("u1")).fontUnderline());
    QVERIFY(FormatOf(doc, QStringLiteral("u2")).fontUnderline());
    QVERIFY(!FormatOf(doc, QStringLiteral(" bo")).fontUnderline());
    QCOMPARE(FormatOf(doc, QStringLiteral("bo")).fontWeight(), int(QFont::Bold));

    const QTextCharFormat big = FormatOf(doc, QStringLiteral("Big"));
    QCOMPARE(big.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(big.fontPointSize(), 18.0);
    QCOMPARE(doc.findBlockByNumber(3).blockFormat().alignment(), Qt::AlignHCenter);
    // \plain: back to the default font (\deff0) at 12 pt.
    const QTextCharFormat plain = FormatOf(doc, QStringLiteral("plain"));
    QCOMPARE(plain.fontFamilies().toStringList(), QStringList{QStringLiteral("Calibri")});
    QCOMPARE(plain.fontPointSize(), 12.0);
    QCOMPARE(doc.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignLeft);
}

void TestRtf::characters_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    // toRawText() keeps U+2029 between paragraphs, where toPlainText() would give a newline.
    const QChar para(QChar::ParagraphSeparator);
    QTest::newRow("hex latin-1") << QByteArray("caf\\'e9") << QStringLiteral("caf\u00e9");
    QTest::newRow("hex cp1252") << QByteArray("\\'80\\'93q\\'94 \\'85")
                                << QStringLiteral("\u20ac\u201cq\u201d \u2026");
    // Code page 1252 has no character at 0x81; the byte is kept as the code point of the same
    // value.
    QTest::newRow("hex unassigned cp1252") << QByteArray("\\'81") << QStringLiteral("\u0081");
    QTest::newRow("raw high byte") << QByteArray("\x96") << QStringLiteral("\u2013");
    QTest::newRow("unicode") << QByteArray("\\u8364?5") << QStringLiteral("\u20ac5");
    // The parameter is a signed 16-bit number: -4064 + 65536 = 61472, which is 0xF020.
    QTest::newRow("unicode negative") << QByteArray("\\u-4064?") << QString(QChar(0xF020));
    QTest::newRow("unicode uc2") << QByteArray("\\uc2\\u8364??x") << QStringLiteral("\u20acx");
    QTest::newRow("unicode uc0") << QByteArray("\\uc0\\u8364?") << QStringLiteral("\u20ac?");
    // A \'80 counts as one fallback character, not as four bytes, so the x survives.
    QTest::newRow("unicode fallback hex")
        << QByteArray("\\u8364\\'80x") << QStringLiteral("\u20acx");
    // Three characters are due to be skipped, but the closing brace ends the skip and "ab" is
    // kept.
    QTest::newRow("unicode skip ends at group")
        << QByteArray("{\\uc3\\u8364}ab") << QStringLiteral("\u20acab");
    QTest::newRow("surrogate pair")
        << QByteArray("\\u-10179?\\u-8704?") << QStringLiteral("\U0001f600");
    QTest::newRow("escapes") << QByteArray("\\{ \\} \\\\") << QStringLiteral("{ } \\");
    QTest::newRow("tab and line") << QByteArray("a\\tab b\\line c")
                                  << QStringLiteral("a\tb\u2028c");
    QTest::newRow("par") << QByteArray("one\\par two")
                         << QStringLiteral("one") + para + QStringLiteral("two");
    QTest::newRow("unknown word") << QByteArray("a\\foobar42 b\\zz c") << QStringLiteral("abc");
    QTest::newRow("overlong word")
        << QByteArray("a\\" + QByteArray(200, 'x') + " b") << QStringLiteral("ab");
    QTest::newRow("star destination")
        << QByteArray("{\\*\\mystery hidden {nested}}shown") << QStringLiteral("shown");
    QTest::newRow("info") << QByteArray("{\\info{\\title T}{\\author A}}x") << QStringLiteral("x");
    QTest::newRow("stylesheet") << QByteArray("{\\stylesheet{\\s0 Normal;}}x")
                                << QStringLiteral("x");
    // The three bytes after the space are raw data: an opening brace, a closing brace and a
    // backslash. None may act as syntax, which leaves the x as text.
    QTest::newRow("bin") << QByteArray("\\bin3 {}\\x") << QStringLiteral("x");
    QTest::newRow("newlines ignored") << QByteArray("a\r\nb") << QStringLiteral("ab");
    QTest::newRow("huge numbers") << QByteArray(
                                         "\\fs99999999999999999999 a\\u99999999999999 b\\cf-5 c")
                                  << QStringLiteral("a\uffffc");
}

void TestRtf::characters()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QTextDocument doc;
    QString error;
    QVERIFY2(ReadRtf(Wrap(body), &doc, &error), qPrintable(error));
    QCOMPARE(doc.toRawText(), text);
}

// "kept" is text the document must begin with after the failure; an empty value asks only for the
// refusal.
void TestRtf::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("kept");

    QTest::newRow("not rtf") << QByteArray("hello {\\b world}") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("cut in group") << QByteArray("{\\rtf1 {\\b bold") << QStringLiteral("bold");
    QTest::newRow("cut after backslash") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
    QTest::newRow("cut in hex") << QByteArray("{\\rtf1 a\\'e") << QStringLiteral("a");
    QTest::newRow("cut in font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Cal") << QString();
    QTest::newRow("bin past end") << QByteArray("{\\rtf1 a\\bin999999 xyz}") << QStringLiteral("a");
    QTest::newRow("stray close") << QByteArray("{\\rtf1 a}} b}") << QStringLiteral("a");
    // A reader that called itself for each group could exhaust the stack here.
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 a" + QByteArray(200000, '{') + "b")
                                  << QStringLiteral("a");
    // The braces balance, so only the depth itself can be the reason for refusing this one.
    QTest::newRow("deep nesting closed")
        << QByteArray("{\\rtf1 a" + QByteArray(100000, '{') + QByteArray(100000, '}') + "}")
        << QStringLiteral("a");
}

void TestRtf::malformed()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, kept);
    QTextDocument doc;
    // Marks the document beforehand, so that leftovers of earlier content can be told from what
    // was read.
    doc.setPlainText(QStringLiteral("XYZZY"));
    QString error;
    QVERIFY(!ReadRtf(rtf, &doc, &error));
    QVERIFY(!error.isEmpty());
    // What was read before the fault is kept; nothing of an earlier document survives.
    QVERIFY(!doc.toPlainText().contains(QStringLiteral("XYZZY")));
    if (!kept.isEmpty())
        QVERIFY2(doc.toPlainText().startsWith(kept), qPrintable(doc.toPlainText()));
}

void TestRtf::everyCutIsReported()
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Calibri;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}\\uc1\\pard\\fs22"
        "{\\b Head\\'e9:}\\par{\\cf1 W\\u8364?rn\\{\\}\\par}{\\*\\x y}tail\\par}\n";
    // The document is complete at its last brace and the newline behind it is optional. Only the
    // two longest prefixes may therefore succeed; every shorter one, the empty one included, must
    // fail.
    const qsizetype end = rtf.lastIndexOf('}') + 1;
    for (qsizetype n = 0; n <= rtf.size(); ++n) {
        QTextDocument doc;
        const bool ok = ReadRtf(rtf.left(n), &doc);
        QVERIFY2(ok == (n >= end), qPrintable(QStringLiteral("cut at %1").arg(n)));
    }
}

void TestRtf::randomDamage()
{
    QFile file(QStringLiteral(":/HelpRtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    QRandomGenerator random(4711); // fixed seed: a failure can be replayed
    // Both loops draw from one generator, so an added or removed draw changes all input that
    // follows it.
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged = original;
        const int edits = 1 + int(random.bounded(20));
        // A cut at 0 empties the array, and then there is no position left to draw.
        for (int e = 0; e < edits && !damaged.isEmpty(); ++e) {
            const qsizetype at = random.bounded(int(damaged.size()));
            switch (random.bounded(4)) {
            case 0:
                damaged[at] = char(random.bounded(256));
                break;
            case 1:
                // Inserts one of the six characters that carry RTF syntax, to upset groups,
                // escapes and numbers more often than random bytes would.
                damaged.insert(at, "{}\\'u-"[random.bounded(6)]);
                break;
            case 2:
                damaged.remove(at, 1 + random.bounded(8));
                break;
            default:
                damaged.truncate(at);
            }
        }
        QTextDocument doc;
        ReadRtf(damaged, &doc); // must return, whatever it makes of it
    }
    // Pure noise behind a valid header.
    for (int round = 0; round < 100; ++round) {
        // Without the header the reader could refuse the input at once, as in the "not rtf" row,
        // and the noise would go unread.
        QByteArray noise("{\\rtf1 ");
        for (int i = 0; i < 512; ++i)
            noise.append(char(random.bounded(256)));
        QTextDocument doc;
        ReadRtf(noise, &doc);
    }
}

QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
