// Picking the radio's answers out of the link while a query's pause runs, and the
// progress display a run advances.

#include "app/widgets/Shape.h"
#include "support/Fixture.h"

#include <QLabel>
#include <QtTest>

namespace {
const QString kLinkLost = QStringLiteral("The connection to the K4 was lost.");
}

// Every slot that needs a radio builds its own simulated one through WindowUnderTest, so no link
// or stored value carries over between rows. progressLabels needs only a bare TForm1.
class ReplyCaptureTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its _data twin by name and runs it once per row; the twin is not a
    // test itself.
    void answerIsDecoded_data();
    void answerIsDecoded();
    void noAnswerKeepsTheOldValue();
    void linkThatDropsIsReportedOnce();
    void progressLabels_data();
    void progressLabels();
};

void ReplyCaptureTest::answerIsDecoded_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<QByteArray>("unsolicited");
    QTest::addColumn<QString>("reply");
    QTest::newRow("plain") << false << QByteArray() << "KS020; (Keyer Speed = 20 WPM)";
    QTest::newRow("split over two writes")
        << true << QByteArray() << "KS020; (Keyer Speed = 20 WPM)";
    // The value must still come out as 20, yet the logged reply keeps the unsolicited text in
    // front of the answer.
    QTest::newRow("behind unsolicited output")
        << false << QByteArray("FA00014000000;") << "FA00014000000;KS020; (Keyer Speed = 20 WPM)";
}

void ReplyCaptureTest::answerIsDecoded()
{
    QFETCH(bool, split);
    QFETCH(QByteArray, unsolicited);
    QFETCH(QString, reply);
    k4sim::Options options;
    options.keyerSpeed = 20;
    options.splitReplies = split;
    options.unsolicited = unsolicited;
    options.unsolicitedBeforeReply = !unsolicited.isEmpty();
    DialogRecorder dialogs;
    WindowUnderTest w(options, 1);
    QVERIFY(w.connect());

    w.form->Training().GetRadioResponse(QStringLiteral("Requesting CW keyer speed."),
                                        QStringLiteral("KS;"), 500);
    // Polls until the decoded value appears, so the log checks below run only after the answer was
    // taken.
    QTRY_COMPARE_WITH_TIMEOUT(w.form->Training().st.OldKeyerSpeed, QStringLiteral("20"), 10000);
    // A split answer must still give one log entry, not one per write.
    QCOMPARE(w.log().count(QStringLiteral("  Reply: \t")), 1);
    QVERIFY(w.log().contains(QStringLiteral("  Reply: \t") + reply + QLatin1Char('\n')));
    // The answer was taken: both watches end.
    QVERIFY(!w.form->Training().AwaitingAnswer());
    QVERIFY(dialogs.shown.isEmpty());
}

void ReplyCaptureTest::noAnswerKeepsTheOldValue()
{
    k4sim::Options options;
    options.noReplies = true;
    DialogRecorder dialogs;
    WindowUnderTest w(options, 1);
    QVERIFY(w.connect());
    // A known earlier value shows that a query without an answer neither clears nor replaces it.
    w.form->Training().st.OldTuneLP = QStringLiteral("25");
    w.form->Training().GetRadioResponse(QStringLiteral("Requesting TUNE LP level."),
                                        QStringLiteral("ME0069;"), 500);
    QCOMPARE(w.form->Training().st.OldTuneLP, QStringLiteral("25"));
    QVERIFY(!w.log().contains(QStringLiteral("Reply:")));
    QVERIFY(dialogs.shown.isEmpty());
}

void ReplyCaptureTest::linkThatDropsIsReportedOnce()
{
    k4sim::Options options;
    options.noReplies = true;
    DialogRecorder dialogs;
    WindowUnderTest w(options, 1);
    QVERIFY(w.connect());
    // The simulated radio must have its end of the link before the timer below can drop it.
    QTRY_VERIFY_WITH_TIMEOUT(w.radio.isClientConnected(), 5000);
    // The timer fires only while events are processed, so the drop lands during a wait and not
    // before the query starts. The lambda holds w by reference, which is fine as w outlives the
    // waits below.
    QTimer::singleShot(50, [&] { w.radio.dropClient(); });
    w.form->Training().GetRadioResponse(QStringLiteral("Requesting VOX setting."),
                                        QStringLiteral("VXC;"), 500);
    QTest::qWait(2 * watchLimit); // the slow watch would repeat the error here
    // Comparing the whole list catches a missing message, a repeated one and any other dialog.
    QCOMPARE(dialogs.texts(), QStringList{kLinkLost});
    QCOMPARE(w.log().count(QStringLiteral("  Disconnected.")), 1);
    QCOMPARE(w.form->Controls().StatusLight->BrushColor(), TForm1::StatusRed);
    QVERIFY(!w.form->Training().AwaitingAnswer());
}

void ReplyCaptureTest::progressLabels_data()
{
    QTest::addColumn<int>("segments");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("7") << 7 << QStringList{QStringLiteral("14%"), QStringLiteral("29%"),
                                           QStringLiteral("43%"), QStringLiteral("57%"),
                                           QStringLiteral("71%"), QStringLiteral("86%"),
                                           QStringLiteral("100%")};
    // Exact halves go to the even neighbour: 1/8 is 12.5 and gives 12%, 3/8 is 37.5 and gives 38%,
    // 5/8 is 62.5 and gives 62%. Rounding halves up would give 13% and 63%.
    QTest::newRow("8") << 8 << QStringList{QStringLiteral("12%"), QStringLiteral("25%"),
                                           QStringLiteral("38%"), QStringLiteral("50%"),
                                           QStringLiteral("62%"), QStringLiteral("75%"),
                                           QStringLiteral("88%"), QStringLiteral("100%")};
}

void ReplyCaptureTest::progressLabels()
{
    QFETCH(int, segments);
    QFETCH(QStringList, labels);
    TForm1 form;
    form.WinTaskbar1->setMaximum(segments);
    QStringList seen;
    for (int k = 0; k < segments; ++k) {
        // The step passed is one-based, so the last call has k + 1 equal to segments and must read
        // 100%.
        form.ShowProgress(k + 1, segments);
        seen << form.ProgressBarLabel->text();
        QCOMPARE(form.WinTaskbar1->value(), k + 1);
    }
    QCOMPARE(seen, labels);
    // After the last step the bar must cover its background exactly, with no gap left by rounding.
    QCOMPARE(form.ProgressBar->width(), form.Controls().ProgressBarBkg->width());
}

QTEST_MAIN(ReplyCaptureTest)
#include "tst_replycapture.moc"
