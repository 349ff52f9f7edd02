#include "radio/ReplyParser.h"

#include <QTest>

class TestReplies : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void takeFrames_data();
    void takeFrames();
    void takeFramesDropsRunawayTail();
    void answerFor_data();
    void answerFor();
};

void TestReplies::parse_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("keyer");
    QTest::addColumn<QString>("tuneLP");
    QTest::addColumn<QString>("vox");
    const QString untouched = QStringLiteral("*");

    // clang-format off
    QTest::newRow("keyer speed") << "KS024;" << "KS;" << " (Keyer Speed = 24 WPM)" << "24"
                                 << untouched << untouched;
    QTest::newRow("keyer all zero") << "KS000;" << "KS;" << " (Keyer Speed =  WPM)" << ""
                                    << untouched << untouched;
    QTest::newRow("tune LP") << "ME0069.0030;" << "ME0069;" << " (TUNE LP = 30 watts)"
                             << untouched << "30" << untouched;
    QTest::newRow("tune LP fraction kept") << "ME0069.0005;" << "ME0069;"
                                           << " (TUNE LP = 5 watts)" << untouched << "5"
                                           << untouched;
    QTest::newRow("VOX off") << "VXC0;" << "VXC;" << " (VOX is Off.)" << untouched << untouched
                             << "0";
    QTest::newRow("VOX on") << "VXC1;" << "VXC;" << " (VOX is On.)" << untouched << untouched
                            << "1";
    // Zeros are the VOX value itself, so they stay; anything but "1" reads as off.
    QTest::newRow("VOX zeros kept") << "VXC01;" << "VXC;" << " (VOX is Off.)" << untouched
                                    << untouched << "01";
    QTest::newRow("other query") << "FA00014000000;" << "FA;" << "14000000" << untouched
                                 << untouched << untouched;

    // Whatever arrives, nothing outside the input is read and short input is empty.
    QTest::newRow("reply as long as query") << "KS;" << "KS;" << " (Keyer Speed =  WPM)" << ""
                                            << untouched << untouched;
    QTest::newRow("reply shorter than query") << "K" << "ME0069;" << " (TUNE LP =  watts)"
                                              << untouched << "" << untouched;
    QTest::newRow("empty reply") << "" << "VXC;" << " (VOX is Off.)" << untouched << untouched
                                 << "";
    QTest::newRow("empty query") << "012;" << "" << "12;" << untouched << untouched
                                 << untouched;
    QTest::newRow("both empty") << "" << "" << "" << untouched << untouched << untouched;
    QTest::newRow("one char longer") << "KS;;" << "KS;" << " (Keyer Speed = ; WPM)" << ";"
                                     << untouched << untouched;
    QTest::newRow("garbage") << "\xff?x;;" << "KS;" << " (Keyer Speed = x; WPM)" << "x;"
                             << untouched << untouched;
    // clang-format on
}

void TestReplies::parse()
{
    QFETCH(QString, reply);
    QFETCH(QString, query);
    QFETCH(QString, result);
    QFETCH(QString, keyer);
    QFETCH(QString, tuneLP);
    QFETCH(QString, vox);

    SavedRadioValues saved{QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*")};
    QCOMPARE(ParseRadioRespones(reply, query, saved), result);
    QCOMPARE(saved.OldKeyerSpeed, keyer);
    QCOMPARE(saved.OldTuneLP, tuneLP);
    QCOMPARE(saved.OldVOX, vox);
}

void TestReplies::takeFrames_data()
{
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QString>("rest");
    QTest::newRow("nothing yet") << "" << QStringList{} << "";
    QTest::newRow("no terminator") << "KS02" << QStringList{} << "KS02";
    QTest::newRow("one") << "KS024;" << QStringList{"KS024;"} << "";
    QTest::newRow("several and tail")
        << "FA00014000000;KS024;VXC" << QStringList{"FA00014000000;", "KS024;"} << "VXC";
    QTest::newRow("gaps between") << "\r\nKS024;\r\n VXC1; \r\nME0"
                                  << QStringList{"KS024;", "VXC1;"} << "ME0";
    QTest::newRow("empty frames") << ";;\r\n;KS024;" << QStringList{"KS024;"} << "";
    QTest::newRow("trailing gaps") << "KS024;\r\n" << QStringList{"KS024;"} << "";
}

void TestReplies::takeFrames()
{
    QFETCH(QString, pending);
    QFETCH(QStringList, frames);
    QFETCH(QString, rest);
    QCOMPARE(TakeFrames(pending), frames);
    QCOMPARE(pending, rest);
}

void TestReplies::takeFramesDropsRunawayTail()
{
    QString pending = QStringLiteral("KS024;") + QString(MaxPendingReply + 1, QLatin1Char('A'));
    QCOMPARE(TakeFrames(pending), QStringList{QStringLiteral("KS024;")});
    QVERIFY(pending.isEmpty());

    pending = QString(MaxPendingReply, QLatin1Char('A'));
    QVERIFY(TakeFrames(pending).isEmpty());
    QCOMPARE(pending.size(), MaxPendingReply);
}

void TestReplies::answerFor_data()
{
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("answer");
    QTest::newRow("alone") << QStringList{"KS024;"} << "KS;"
                           << "KS024;";
    QTest::newRow("after unsolicited")
        << QStringList{"FA00014000000;", "MD3;", "KS024;", "BW0270;"} << "KS;"
        << "KS024;";
    QTest::newRow("freshest wins") << QStringList{"KS020;", "FA00014000000;", "KS024;"} << "KS;"
                                   << "KS024;";
    QTest::newRow("menu value") << QStringList{"ME0070.0001;", "ME0069.0030;"} << "ME0069;"
                                << "ME0069.0030;";
    QTest::newRow("vox") << QStringList{"VX1;", "VXC1;"} << "VXC;"
                         << "VXC1;";
    QTest::newRow("other command") << QStringList{"FA00014000000;"} << "KS;"
                                   << "";
    QTest::newRow("question") << QStringList{"KS?;"} << "KS;"
                              << "";
    QTest::newRow("echo of query") << QStringList{"KS;"} << "KS;"
                                   << "";
    QTest::newRow("letters in value") << QStringList{"KS02A;"} << "KS;"
                                      << "";
    QTest::newRow("unterminated") << QStringList{"KS024"} << "KS;"
                                  << "";
    QTest::newRow("longer command") << QStringList{"KSX024;"} << "KS;"
                                    << "";
    QTest::newRow("empty query") << QStringList{"KS024;"} << ""
                                 << "";
    QTest::newRow("no frames") << QStringList{} << "KS;"
                               << "";
}

void TestReplies::answerFor()
{
    QFETCH(QStringList, frames);
    QFETCH(QString, query);
    QFETCH(QString, answer);
    QCOMPARE(AnswerFor(frames, query), answer);
}

QTEST_GUILESS_MAIN(TestReplies)
#include "tst_replies.moc"
