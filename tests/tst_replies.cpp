#include "radio/BoundedInput.h"
#include "radio/K4Commands.h"
#include "radio/ReplyParser.h"
#include "training/SavedRadioValues.h"
#include "training/ValueReads.h"

#include <QTest>

class TestReplies : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void parseOtherQueries_data();
    void parseOtherQueries();
    void unreadValueWarning_data();
    void unreadValueWarning();
    void takeFrames_data();
    void takeFrames();
    void takeFramesKeepsTheEndOfARunawayTail();
    void answerFor_data();
    void answerFor();
    void floodKeepsTheAnswer_data();
    void floodKeepsTheAnswer();
    void lateAnswers_data();
    void lateAnswers();
};

void TestReplies::parse_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("stored");   // the asked setting's saved value afterwards
    QTest::addColumn<QString>("restored"); // the command that would put it back
    // Before each row the saved values are an earlier band's: 20 WPM, 10 W, VOX off. A
    // reply that is not in the documented form is no answer and leaves them as they are.

    // clang-format off
    QTest::newRow("keyer speed") << "KS024;" << "KS;" << " (Keyer Speed = 24 WPM)" << "24"
                                 << "KS024;";
    QTest::newRow("keyer slowest") << "KS008;" << "KS;" << " (Keyer Speed = 8 WPM)" << "8"
                                   << "KS008;";
    QTest::newRow("keyer fastest") << "KS100;" << "KS;" << " (Keyer Speed = 100 WPM)"
                                   << "100" << "KS100;";
    QTest::newRow("keyer too slow") << "KS007;" << "KS;" << "" << "20" << "KS020;";
    QTest::newRow("keyer too fast") << "KS101;" << "KS;" << "" << "20" << "KS020;";
    QTest::newRow("keyer all zero") << "KS000;" << "KS;" << "" << "20" << "KS020;";
    QTest::newRow("keyer six digits") << "KS999999;" << "KS;" << "" << "20" << "KS020;";
    QTest::newRow("keyer two digits") << "KS24;" << "KS;" << "" << "20" << "KS020;";
    QTest::newRow("keyer dots") << "KS...;" << "KS;" << "" << "20" << "KS020;";
    QTest::newRow("keyer sign") << "KS+24;" << "KS;" << "" << "20" << "KS020;";
    QTest::newRow("keyer unended") << "KS0240" << "KS;" << "" << "20" << "KS020;";
    QTest::newRow("keyer echo") << "KS;" << "KS;" << "" << "20" << "KS020;";
    QTest::newRow("keyer empty") << "" << "KS;" << "" << "20" << "KS020;";
    QTest::newRow("keyer garbage") << "\xff?x;;" << "KS;" << "" << "20" << "KS020;";

    QTest::newRow("tune LP") << "ME0069.0030;" << "ME0069;" << " (TUNE LP = 30 watts)"
                             << "30" << "ME0069.0030;";
    QTest::newRow("tune LP small") << "ME0069.0005;" << "ME0069;" << " (TUNE LP = 5 watts)"
                                   << "5" << "ME0069.0005;";
    QTest::newRow("tune LP radio's limit") << "ME0069.0100;" << "ME0069;"
                                           << " (TUNE LP = 100 watts)" << "100" << "ME0069.0100;";
    QTest::newRow("tune LP past the limit") << "ME0069.0101;" << "ME0069;" << "" << "10"
                                            << "ME0069.0010;";
    QTest::newRow("tune LP 9999") << "ME0069.9999;" << "ME0069;" << "" << "10"
                                  << "ME0069.0010;";
    // Read and shown, but no level the radio documents: it is not sent back.
    QTest::newRow("tune LP zero") << "ME0069.0000;" << "ME0069;" << " (TUNE LP = 0 watts)"
                                  << "0" << "";
    QTest::newRow("tune LP two dots") << "ME0069.1.5;" << "ME0069;" << "" << "10"
                                      << "ME0069.0010;";
    QTest::newRow("tune LP no dot") << "ME00690030;" << "ME0069;" << "" << "10"
                                    << "ME0069.0010;";
    QTest::newRow("tune LP five digits") << "ME0069.00030;" << "ME0069;" << "" << "10"
                                         << "ME0069.0010;";
    QTest::newRow("tune LP three digits") << "ME0069.030;" << "ME0069;" << "" << "10"
                                          << "ME0069.0010;";
    QTest::newRow("tune LP other menu") << "ME0070.0030;" << "ME0069;" << "" << "10"
                                        << "ME0069.0010;";
    QTest::newRow("tune LP empty") << "" << "ME0069;" << "" << "10" << "ME0069.0010;";

    QTest::newRow("VOX off") << "VXC0;" << "VXC;" << " (VOX is Off.)" << "0" << "VXC0;";
    QTest::newRow("VOX on") << "VXC1;" << "VXC;" << " (VOX is On.)" << "1" << "VXC1;";
    QTest::newRow("VOX two") << "VXC2;" << "VXC;" << "" << "0" << "VXC0;";
    QTest::newRow("VOX two digits") << "VXC01;" << "VXC;" << "" << "0" << "VXC0;";
    QTest::newRow("VOX echo") << "VXC;" << "VXC;" << "" << "0" << "VXC0;";
    QTest::newRow("VOX empty") << "" << "VXC;" << "" << "0" << "VXC0;";

    QTest::newRow("band") << "BN03;" << "BN;" << " (Band = 40 m)" << "03" << "BN03;";
    QTest::newRow("band 160 m") << "BN00;" << "BN;" << " (Band = 160 m)" << "00" << "BN00;";
    QTest::newRow("band 6 m") << "BN10;" << "BN;" << " (Band = 6 m)" << "10" << "BN10;";
    QTest::newRow("band transverter") << "BN16;" << "BN;" << "" << "05" << "BN05;";
    QTest::newRow("band one digit") << "BN3;" << "BN;" << "" << "05" << "BN05;";
    QTest::newRow("mode USB") << "MD2;" << "MD;" << " (Mode = USB)" << "2" << "MD2;";
    QTest::newRow("mode DATA-R") << "MD9;" << "MD;" << " (Mode = DATA-R)" << "9" << "MD9;";
    QTest::newRow("mode zero") << "MD0;" << "MD;" << "" << "3" << "MD3;";
    QTest::newRow("mode eight") << "MD8;" << "MD;" << "" << "3" << "MD3;";
    QTest::newRow("mode two digits") << "MD02;" << "MD;" << "" << "3" << "MD3;";
    QTest::newRow("VFO A") << "FA00007150000;" << "FA;" << " (VFO A = 7.150 MHz)" << "7150000"
                           << "FA00007150000;";
    QTest::newRow("VFO A in hertz") << "FA00014074500;" << "FA;" << " (VFO A = 14.0745 MHz)"
                                    << "14074500" << "FA00014074500;";
    QTest::newRow("VFO A too low") << "FA00000099999;" << "FA;" << "" << "14200000"
                                   << "FA00014200000;";
    QTest::newRow("VFO A above 54 MHz") << "FA00054000001;" << "FA;" << "" << "14200000"
                                        << "FA00014200000;";
    QTest::newRow("VFO A ten digits") << "FA0007150000;" << "FA;" << "" << "14200000"
                                      << "FA00014200000;";
    // clang-format on
}

void TestReplies::parse()
{
    QFETCH(QString, reply);
    QFETCH(QString, query);
    QFETCH(QString, result);
    QFETCH(QString, stored);
    QFETCH(QString, restored);

    const SavedRadioValues earlier{QStringLiteral("20"), QStringLiteral("10"),
                                   QStringLiteral("0"),  QStringLiteral("05"),
                                   QStringLiteral("3"),  QStringLiteral("14200000")};
    SavedRadioValues saved = earlier;
    QCOMPARE(ParseRadioRespones(reply, query, saved), result);

    SavedRadioValues expected = earlier;
    QString command;
    if (query == KeyerSpeedQuery) {
        expected.OldKeyerSpeed = stored;
        command = KeyerSpeedCommand(saved.OldKeyerSpeed);
    } else if (query == TuneLpQuery) {
        expected.OldTuneLP = stored;
        command = TuneLpRestorable(saved.OldTuneLP) ? TuneLpCommand(saved.OldTuneLP) : QString();
    } else if (query == VoxQuery) {
        expected.OldVOX = stored;
        command = VoxCommand(saved.OldVOX);
    } else if (query == BandQuery) {
        expected.OldBand = stored;
        command = BandRestoreCommand(saved.OldBand);
    } else if (query == ModeQuery) {
        expected.OldMode = stored;
        command = ModeRestoreCommand(saved.OldMode);
    } else {
        expected.OldFrequency = stored;
        command = FrequencyRestoreCommand(saved.OldFrequency);
    }
    QCOMPARE(saved.OldKeyerSpeed, expected.OldKeyerSpeed);
    QCOMPARE(saved.OldTuneLP, expected.OldTuneLP);
    QCOMPARE(saved.OldVOX, expected.OldVOX);
    QCOMPARE(saved.OldBand, expected.OldBand);
    QCOMPARE(saved.OldMode, expected.OldMode);
    QCOMPARE(saved.OldFrequency, expected.OldFrequency);
    QCOMPARE(command, restored);
}

void TestReplies::parseOtherQueries_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("result");
    // Other answers are decoded by position alone and saved nowhere; nothing outside the
    // input is read, and a reply no longer than the query is empty.
    QTest::newRow("frequency") << "FB00014000000;"
                               << "FB;"
                               << "14000000";
    QTest::newRow("reply as long as query") << "FB;"
                                            << "FB;"
                                            << "";
    QTest::newRow("reply shorter than query") << "F"
                                              << "FB;"
                                              << "";
    QTest::newRow("empty query") << "012;"
                                 << ""
                                 << "12;";
    QTest::newRow("both empty") << ""
                                << ""
                                << "";
    QTest::newRow("garbage") << "\xff?x;;"
                             << "FB;"
                             << "x;";
}

void TestReplies::parseOtherQueries()
{
    QFETCH(QString, reply);
    QFETCH(QString, query);
    QFETCH(QString, result);
    const SavedRadioValues earlier{QStringLiteral("20"), QStringLiteral("10"),
                                   QStringLiteral("0"),  QStringLiteral("05"),
                                   QStringLiteral("3"),  QStringLiteral("14200000")};
    SavedRadioValues saved = earlier;
    QCOMPARE(ParseRadioRespones(reply, query, saved), result);
    QCOMPARE(saved.OldFrequency, earlier.OldFrequency);
    QCOMPARE(saved.OldKeyerSpeed, earlier.OldKeyerSpeed);
    QCOMPARE(saved.OldTuneLP, earlier.OldTuneLP);
    QCOMPARE(saved.OldVOX, earlier.OldVOX);
}

void TestReplies::unreadValueWarning_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("saved"); // the asked setting's value after the query
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<bool>("quit");
    QTest::addColumn<QString>("warning");
    const QString none;
    QTest::newRow("keyer read") << "KS;"
                                << "24" << false << false << none;
    QTest::newRow("keyer unread") << "KS;"
                                  << "" << false << false
                                  << "Could not read the keyer speed; it will not be restored.";
    QTest::newRow("tune LP unread")
        << "ME0069;"
        << "" << false << false << "Could not read the TUNE LP level; it will not be restored.";
    QTest::newRow("tune LP read as 0 W")
        << "ME0069;"
        << "0" << false << false << "The radio reported TUNE LP 0 W; it will not be restored.";
    QTest::newRow("VOX unread") << "VXC;"
                                << "" << false << false
                                << "Could not read the VOX setting; it will not be restored.";
    // What an earlier band of the run read is still put back after this band.
    QTest::newRow("VOX unread, earlier band's kept") << "VXC;"
                                                     << "0" << false << false << none;
    QTest::newRow("dry run asks nothing") << "KS;"
                                          << "" << true << false << none;
    QTest::newRow("after an abort") << "ME0069;"
                                    << "" << false << true << none;
    QTest::newRow("band unread") << "BN;"
                                 << "" << false << false
                                 << "Could not read the band; it will not be restored.";
    QTest::newRow("VFO A unread") << "FA;"
                                  << "" << false << false
                                  << "Could not read the VFO A frequency; it will not be restored.";
    QTest::newRow("other query") << "FB;"
                                 << "" << false << false << none;
}

void TestReplies::unreadValueWarning()
{
    QFETCH(QString, query);
    QFETCH(QString, saved);
    QFETCH(bool, testMode);
    QFETCH(bool, quit);
    QFETCH(QString, warning);
    // Only the asked setting's value decides: the others are known.
    SavedRadioValues values{QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("0"),
                            QStringLiteral("05"), QStringLiteral("3"),  QStringLiteral("14200000")};
    if (query == KeyerSpeedQuery)
        values.OldKeyerSpeed = saved;
    else if (query == TuneLpQuery)
        values.OldTuneLP = saved;
    else if (query == VoxQuery)
        values.OldVOX = saved;
    else if (query == BandQuery)
        values.OldBand = saved;
    else if (query == FrequencyQuery)
        values.OldFrequency = saved;
    PaceFlags flags;
    flags.TestMode = testMode;
    flags.Quit = quit;
    QCOMPARE(UnreadValueWarning(query, values, flags), warning);
}

void TestReplies::takeFrames_data()
{
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QString>("rest");
    QTest::newRow("nothing yet") << "" << QStringList{} << "";
    QTest::newRow("no terminator") << "KS02" << QStringList{} << "KS02";
    QTest::newRow("one") << "KS024;" << QStringList{QStringLiteral("KS024;")} << "";
    QTest::newRow("several and tail")
        << "FA00014000000;KS024;VXC"
        << QStringList{QStringLiteral("FA00014000000;"), QStringLiteral("KS024;")} << "VXC";
    QTest::newRow("gaps between") << "\r\nKS024;\r\n VXC1; \r\nME0"
                                  << QStringList{QStringLiteral("KS024;"), QStringLiteral("VXC1;")}
                                  << "ME0";
    QTest::newRow("empty frames") << ";;\r\n;KS024;" << QStringList{QStringLiteral("KS024;")} << "";
    QTest::newRow("trailing gaps") << "KS024;\r\n" << QStringList{QStringLiteral("KS024;")} << "";
}

void TestReplies::takeFrames()
{
    QFETCH(QString, pending);
    QFETCH(QStringList, frames);
    QFETCH(QString, rest);
    QCOMPARE(TakeFrames(pending), frames);
    QCOMPARE(pending, rest);
}

void TestReplies::takeFramesKeepsTheEndOfARunawayTail()
{
    QString pending = QStringLiteral("KS024;") + QString(MaxPendingReply + 1, QLatin1Char('A'));
    QCOMPARE(TakeFrames(pending), QStringList{QStringLiteral("KS024;")});
    QCOMPARE(pending, QString(MaxPendingReply, QLatin1Char('A')));

    // The answer that ends the runaway frame still counts, even cut by a read.
    pending += QStringLiteral("KS0");
    QVERIFY(TakeFrames(pending).isEmpty());
    pending += QStringLiteral("20;");
    QCOMPARE(AnswerFor(TakeFrames(pending), KeyerSpeedQuery), QStringLiteral("KS020;"));
    QVERIFY(pending.isEmpty());
}

void TestReplies::answerFor_data()
{
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("answer");
    QTest::newRow("alone") << QStringList{QStringLiteral("KS024;")} << "KS;"
                           << "KS024;";
    QTest::newRow("after unsolicited")
        << QStringList{QStringLiteral("FA00014000000;"), QStringLiteral("MD3;"),
                       QStringLiteral("KS024;"), QStringLiteral("BW0270;")}
        << "KS;"
        << "KS024;";
    // The first of its kind answers the query; a later one is a report that came after.
    QTest::newRow("first answer wins")
        << QStringList{QStringLiteral("KS020;"), QStringLiteral("FA00014000000;"),
                       QStringLiteral("KS024;")}
        << "KS;"
        << "KS020;";
    QTest::newRow("menu value") << QStringList{QStringLiteral("ME0070.0001;"),
                                               QStringLiteral("ME0069.0030;")}
                                << "ME0069;"
                                << "ME0069.0030;";
    QTest::newRow("vox") << QStringList{QStringLiteral("VX1;"), QStringLiteral("VXC1;")} << "VXC;"
                         << "VXC1;";
    QTest::newRow("other command") << QStringList{QStringLiteral("FA00014000000;")} << "KS;"
                                   << "";
    QTest::newRow("question") << QStringList{QStringLiteral("KS?;")} << "KS;"
                              << "";
    QTest::newRow("echo of query") << QStringList{QStringLiteral("KS;")} << "KS;"
                                   << "";
    QTest::newRow("letters in value") << QStringList{QStringLiteral("KS02A;")} << "KS;"
                                      << "";
    // A frame out of the documented form or range is passed over, so the watch goes on.
    QTest::newRow("out of range, then valid")
        << QStringList{QStringLiteral("KS024;"), QStringLiteral("KS999999;")} << "KS;"
        << "KS024;";
    QTest::newRow("two dots") << QStringList{QStringLiteral("ME0069.1.5;")} << "ME0069;"
                              << "";
    QTest::newRow("vox two") << QStringList{QStringLiteral("VXC2;")} << "VXC;"
                             << "";
    QTest::newRow("other query, digits and dots")
        << QStringList{QStringLiteral("FB00014.000;")} << "FB;"
        << "FB00014.000;";
    QTest::newRow("VFO A only in its documented form")
        << QStringList{QStringLiteral("FA00007150000;"), QStringLiteral("FA7150;")} << "FA;"
        << "FA00007150000;";
    QTest::newRow("unterminated") << QStringList{QStringLiteral("KS024")} << "KS;"
                                  << "";
    QTest::newRow("longer command") << QStringList{QStringLiteral("KSX024;")} << "KS;"
                                    << "";
    QTest::newRow("empty query") << QStringList{QStringLiteral("KS024;")} << ""
                                 << "";
    QTest::newRow("no frames") << QStringList{} << "KS;"
                               << "";
    // Junk the radio sent without a ";" ends up in front of the answer's frame.
    QTest::newRow("junk before the answer") << QStringList{QStringLiteral("XXXXKS020;")} << "KS;"
                                            << "KS020;";
    QTest::newRow("control bytes before the answer")
        << QStringList{QString::fromLatin1("\0\x01\x7f", 3) + QStringLiteral("VXC1;")} << "VXC;"
        << "VXC1;";
    QTest::newRow("command twice") << QStringList{QStringLiteral("KSKS020;")} << "KS;"
                                   << "KS020;";
    QTest::newRow("junk before the answer, other query")
        << QStringList{QStringLiteral("zzFB001;")} << "FB;"
        << "FB001;";
    QTest::newRow("junk after the answer") << QStringList{QStringLiteral("KS020X;")} << "KS;"
                                           << "";
}

void TestReplies::answerFor()
{
    QFETCH(QStringList, frames);
    QFETCH(QString, query);
    QFETCH(QString, answer);
    QCOMPARE(AnswerFor(frames, query), answer);
}

void TestReplies::floodKeepsTheAnswer_data()
{
    QTest::addColumn<QByteArrayList>("reads");
    const QByteArray frames = QByteArray("FA00014074000;").repeated(BoundedInput::MaxInput / 4);
    const QByteArray bare(3 * BoundedInput::MaxInput, 'X');
    QTest::newRow("frames, then the answer") << QByteArrayList{frames, "KS020;"};
    QTest::newRow("junk without ';', then the answer") << QByteArrayList{bare + "KS020;"};
    QTest::newRow("junk without ';', the answer in pieces")
        << QByteArrayList{bare, "XX", "KS0", "20", ";"};
    QTest::newRow("answer cut by the limit")
        << QByteArrayList{QByteArray(BoundedInput::MaxInput - 3, 'X') + "KS020;" + bare};
    QTest::newRow("answer, then a flood") << QByteArrayList{"KS020;" + bare + frames};
}

// Whatever came before, the answer to the awaited query is still among what the link
// hands over, and what it hands over stays bounded.
void TestReplies::floodKeepsTheAnswer()
{
    QFETCH(QByteArrayList, reads);
    BoundedInput input;
    input.Expect("KS");
    for (const QByteArray &bytes : reads)
        input.Keep(bytes);
    const QByteArray kept = input.Take();
    QVERIFY(kept.size() <= 2 * BoundedInput::MaxInput);
    QString pending = QString::fromLatin1(kept);
    QCOMPARE(AnswerFor(TakeFrames(pending), KeyerSpeedQuery), QStringLiteral("KS020;"));
}

void TestReplies::lateAnswers_data()
{
    QTest::addColumn<QString>("earlier"); // what an earlier band read, "" when nothing
    QTest::addColumn<QString>("before");  // frames arriving before the run acts on the value
    QTest::addColumn<QString>("after");   // and after it
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("afterText");
    QTest::addColumn<QString>("used");
    const QString unread =
        QStringLiteral("Could not read the keyer speed; it will not be restored.");
    const QString late = QStringLiteral(" (too late for the keyer speed: not used)");
    QTest::newRow("before: used") << ""
                                  << "KS020;"
                                  << ""
                                  << ""
                                  << ""
                                  << "20";
    QTest::newRow("after: late") << ""
                                 << ""
                                 << "KS020;" << unread << late << "";
    QTest::newRow("after, twice: late both times") << ""
                                                   << ""
                                                   << "KS020;KS021;" << unread << late << "";
    QTest::newRow("after, earlier band's value kept") << "22"
                                                      << ""
                                                      << "KS020;"
                                                      << "" << late << "22";
    QTest::newRow("answered, then again after: passed over") << ""
                                                             << "KS020;"
                                                             << "KS021;"
                                                             << ""
                                                             << ""
                                                             << "20";
    QTest::newRow("never") << ""
                           << ""
                           << "" << unread << ""
                           << "";
    QTest::newRow("out of range after: no answer at all") << ""
                                                          << ""
                                                          << "KS999;" << unread << ""
                                                          << "";
}

void TestReplies::lateAnswers()
{
    QFETCH(QString, earlier);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, warning);
    QFETCH(QString, afterText);
    QFETCH(QString, used);
    RadioFindings saved;
    saved.OldKeyerSpeed = earlier;
    const PaceFlags flags;
    ValueReads reads;
    reads.Asked(BandQuery);
    reads.Asked(KeyerSpeedQuery);
    bool answered = false;
    QStringList refused;
    QString pending = before;
    reads.Take(TakeFrames(pending), KeyerSpeedQuery, saved, answered, refused);
    QCOMPARE(answered, !before.isEmpty());
    QCOMPARE(reads.Decide(KeyerSpeedQuery, saved, flags), warning);
    QCOMPARE(reads.Decide(KeyerSpeedQuery, saved, flags), QString()); // decided once
    pending = after;
    QCOMPARE(reads.Take(TakeFrames(pending), KeyerSpeedQuery, saved, answered, refused), afterText);
    QCOMPARE(saved.OldKeyerSpeed, used);
    // The other query is still open: its answer counts whenever it comes.
    pending = QStringLiteral("BN03;");
    QCOMPARE(reads.Take(TakeFrames(pending), KeyerSpeedQuery, saved, answered, refused),
             QStringLiteral(" (Band = 40 m)"));
    QVERIFY(!answered);
    QVERIFY(refused.isEmpty());
}

QTEST_GUILESS_MAIN(TestReplies)
#include "tst_replies.moc"
