// The training run end to end against the simulated radio: what goes on the wire, the
// pause after each line, abort, skip, restore, dry run and a link that drops.

#include "app/widgets/Shape.h"
#include "app/widgets/SpinEdit.h"
#include "info/Help.h"
#include "support/GlobalWindow.h"
#include "support/TrainingRun.h"
#include "support/WorkingFolder.h"
#include "training/Delay.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// The colour the log shows `text` in; invalid when the log does not hold it.
QColor logColourOf(TForm1 *form, const QString &text)
{
    // QTextDocument::find selects the first match from the start of the document and returns a
    // null cursor when there is none. The colour comes from the char format at the end of that
    // match, so a line in mixed colours is judged by its last matched character.
    const QTextCursor found = form->Controls().RichEdit1->document()->find(text);
    return found.isNull() ? QColor() : found.charFormat().foreground().color();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Nearly all tests follow one order: build a Run, connect, tick bands, install the
// WhenLogShows hooks, call TuneBtnClick and wait for the end. Hooks have to be in place before
// TuneBtnClick, because they act while the run is in progress. The checks then compare up to three
// views of the run: the steps with their pauses, the lines the radio received, and the log.
class TrainingTest : public QObject
{
    Q_OBJECT
private slots:
    void oneBandChangesAndRestoresTheRadio();
    void oneBandOnARadioThatAlreadyMatches();
    void stepByStepAsksBeforeBandAndStops();
    void stepByStepCancel_data();
    void stepByStepCancel();
    void escapeAbortsAndRestores();
    void spaceSkipsOnlyTheTrainingWait();
    void sixtyMetresThenThirty();
    void dryRunSendsOnlyTheDirectStopLine();
    void linkDropsInTheMiddleOfABand();
    void refusesAnInvalidCallSign_data();
    void refusesAnInvalidCallSign();
    void outOfRangeFieldsAreClamped();
    void escapeWithoutALinkChangesNothing();
    void helpDuringARunDoesNotHoldTheCarrier();
    void enterStartsOneRunThatEscapeAborts();
    void closingInMidRunEndsItLikeAnAbort();
    void refusedWithoutALink();
    void identificationWaitFitsTheMorseSpeed();
    void escapeDuringTheIdentification_data();
    void escapeDuringTheIdentification();
    void closingDuringAnAbortLetsTheRestoreFinish();
    void laterRunDoesNotRestoreStaleValues();
    void unreadValuesAreNamedInRed_data();
    void unreadValuesAreNamedInRed();
    void lateAnswers_data();
    void lateAnswers();
};

// Full run on a radio whose keyer speed, TUNE LP and VOX all differ from what the run wants, so
// each of the three is read, set and put back. The same expected list serves twice: once with
// texts and pauses, once cut down to the commands on the wire.
void TrainingTest::oneBandChangesAndRestoresTheRadio()
{
    Run run;
    QVERIFY(run.connectAndForget());
    // Box numbers and band numbers differ by one: box 5 is the 30 m band, sent as BN04;, while the
    // radio's own band 5 is 20 m, sent as BN05;. The band() check at the end therefore means 20 m,
    // not the band that was trained.
    run.check({5});
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    // A step pairs the log text with its pause in milliseconds, and a tab parts the description
    // from the command. Band and mode changes get 1000 ms, the queries and the other settings here
    // 500 ms. Band, mode and VFO A are asked before anything is changed, since BN04; would
    // overwrite the position that is to be restored.
    QList<Step> expected = {
        {QStringLiteral("Requesting band.\tBN;"), 500},
        {QStringLiteral("Requesting mode.\tMD;"), 500},
        {QStringLiteral("Requesting VFO A frequency.\tFA;"), 500},
        {QStringLiteral("Setting band to 30m band.\tBN04;"), 1000},
        {QStringLiteral("Change to CW mode.\tMD3;"), 1000},
        {QStringLiteral("Requesting CW keyer speed.\tKS;"), 500},
        {QStringLiteral("Set keyer speed to 24 WPM.\tKS024;"), 500},
        {QStringLiteral("Requesting TUNE LP level.\tME0069;"), 500},
        {QStringLiteral("Setting TUNE LP level to 30 watts.\tME0069.0030;"), 500},
        {QStringLiteral("Requesting VOX setting.\tVXC;"), 500},
        {QStringLiteral("Turning on VOX.\tVXC1;"), 500},
        {QStringLiteral("Turning on TX meter data.\tTM1;"), 500}};
    // The 30 m band has two stops, 10110 and 10130 kHz, and each adds its own group of steps
    // between the configuration and the restores.
    expected << stopSteps(5, 1) << stopSteps(5, 2);
    // This step has neither description nor command but still takes its 500 ms, and it shows up on
    // the wire as an empty string. The same holds for the command part of the DONE step.
    expected << Step{QStringLiteral("\t"), 500}
             << Step{QStringLiteral("Turning off TX meter data.\tTM0;"), 500}
             << Step{QStringLiteral("Restoring keyer speed to 20 WPM.\tKS020;"), 500}
             << Step{QStringLiteral("Restoring TUNE LP level to 10 watts.\tME0069.0010;"), 500}
             << Step{QStringLiteral("Restoring VOX setting to Off.\tVXC0;"), 500};
    // Then where the operator was, after the last band.
    expected << Step{QStringLiteral("Restoring band to 20 m.\tBN05;"), 1000}
             << Step{QStringLiteral("Restoring mode to CW.\tMD3;"), 1000}
             << Step{QStringLiteral("Restoring VFO A to 14.000 MHz.\tFA00014000000;"), 1000}
             << Step{QStringLiteral("DONE.\t"), 500};
    // The steps are recorded on this side and are complete when the run ends, so they can be
    // compared directly. The wire below is polled instead, because the radio may still be reading.
    QCOMPARE(run.steps, expected);

    // Section 1 after the tab is the command: "Set keyer speed to 24 WPM.\tKS024;" gives "KS024;",
    // and the blank step gives an empty string that must stay in the list to keep the two sides
    // aligned.
    QStringList wire;
    for (const Step &step : expected)
        wire << step.first.section(QLatin1Char('\t'), 1);
    QTRY_COMPARE_WITH_TIMEOUT(run.wire(), wire, 30000);

    // The whole list is compared, so these three questions must come in this order and no other
    // dialog may appear. The texts have to match character for character, line breaks included.
    QCOMPARE(
        run.dialogs.texts(),
        (QStringList{
            QStringLiteral("You may damage your tuner if AMP is not in bypass mode.\r\n\nIs your "
                           "amplifier on STBY or OFF?"),
            QStringLiteral("Is your tuner set to AUTO?"),
            QStringLiteral("This application changes your TUNE LP setting, your keyer speed, and "
                           "your VOX setting. It will try to return those values to their original "
                           "settings upone completion.\r\n\nYou may wish to write each down down "
                           "before preceeding.  Continue?")}));
    // Each reply is logged with its decoded value, which is the value the restores later send
    // back: KS020; reads as 20 WPM and returns as KS020;.
    QVERIFY(run.w.log().contains(QStringLiteral("  Reply: \tKS020; (Keyer Speed = 20 WPM)")));
    QVERIFY(run.w.log().contains(QStringLiteral("  Reply: \tBN05; (Band = 20 m)")));
    QVERIFY(run.w.log().contains(QStringLiteral("  Reply: \tMD3; (Mode = CW)")));
    QVERIFY(run.w.log().contains(QStringLiteral("  Reply: \tFA00014000000; (VFO A = 14.000 MHz)")));
    // These ask the simulated radio for its state, so they show that the restore commands took
    // effect and were not merely sent.
    QCOMPARE(run.w.radio.band(), 5);
    QCOMPARE(run.w.radio.mode(), 3);
    QCOMPARE(run.w.radio.frequencyHz(), 14000000);
    QCOMPARE(run.w.radio.keyerSpeed(), 20);
    QCOMPARE(run.w.radio.tuneLp(), 10);
    QVERIFY(!run.w.radio.vox());
    QVERIFY(windowIsIdle(run.form()));
    QVERIFY(!run.w.radio.isTransmitting());
}

// The radio starts at 24 WPM, 30 W and VOX on, the values the run would set. It still asks for
// each of them, but sends no set command and so has nothing to put back for those three.
void TrainingTest::oneBandOnARadioThatAlreadyMatches()
{
    Run run(radioWith(24, 30, true));
    QVERIFY(run.connectAndForget());
    run.check({5});
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    // KS;, ME0069; and VXC; appear as queries without a following KS024;, ME0069.0030; or VXC1;.
    // MD3; is sent although the radio is already in CW, and TM1; goes out without a query, so
    // neither depends on what was read.
    QTRY_COMPARE_WITH_TIMEOUT(run.wire(),
                              (QStringList{QStringLiteral("BN;"),
                                           QStringLiteral("MD;"),
                                           QStringLiteral("FA;"),
                                           QStringLiteral("BN04;"),
                                           QStringLiteral("MD3;"),
                                           QStringLiteral("KS;"),
                                           QStringLiteral("ME0069;"),
                                           QStringLiteral("VXC;"),
                                           QStringLiteral("TM1;"),
                                           QStringLiteral("FA10110;LK1;"),
                                           QStringLiteral("TU2;"),
                                           QStringLiteral("TU0;"),
                                           QStringLiteral("KY DE K1ABC;"),
                                           QStringLiteral("LK0;"),
                                           QStringLiteral("FA10130;LK1;"),
                                           QStringLiteral("TU2;"),
                                           QStringLiteral("TU0;"),
                                           QStringLiteral("KY DE K1ABC;"),
                                           QStringLiteral("LK0;"),
                                           QStringLiteral(""),
                                           QStringLiteral("TM0;"),
                                           QStringLiteral("BN05;"),
                                           QStringLiteral("MD3;"),
                                           QStringLiteral("FA00014000000;"),
                                           QStringLiteral("")}),
                              30000);
    // The flags are down after the run, in line with the missing keyer speed, TUNE LP and VOX
    // restores on the wire.
    QVERIFY(!run.form()->Training().st.KeyerSpeedChanged &&
            !run.form()->Training().st.TuneLPChanged && !run.form()->Training().st.VOXChanged);
    QVERIFY(!run.w.radio.isTransmitting());
}

// The same click handler serves both buttons and goes by the sender it is given: passing
// ManualTuneBtn turns on the questions before the band and before each stop.
void TrainingTest::stepByStepAsksBeforeBandAndStops()
{
    Run run(radioWith(24, 30, true));
    QVERIFY(run.w.connect());
    run.check({5});
    run.form()->TuneBtnClick(run.form()->Controls().ManualTuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    // mid(3) passes over the three opening dialogs. One band with two stops then gives one
    // question for the configuration, one for the first stop and one for the next; none follows
    // the last stop.
    QCOMPARE(run.dialogs.texts().mid(3),
             (QStringList{QStringLiteral("Begin radio configuration to train tuner?"),
                          QStringLiteral("Ready to train on first frequency?"),
                          QStringLiteral("Ready to train on next frequency?")}));
    // Every question of the step-by-step mode must offer a way out, which the cancel test below
    // makes use of.
    for (const DialogRequest &request : run.dialogs.shown.mid(3))
        QCOMPARE(request.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("Cancel")}));
    // 10130 kHz is the second stop of the band, so seeing it on the wire shows that the answers
    // carried the run through to the end of the band.
    QTRY_VERIFY_WITH_TIMEOUT(run.wire().contains(QStringLiteral("FA10130;LK1;")), 30000);
    QVERIFY(!run.w.radio.isTransmitting());
}

// Each row names the question that is answered with Cancel and the complete wire traffic expected
// from that run.
void TrainingTest::stepByStepCancel_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("wire");
    // The position queries come before this question, so they are on the wire. Nothing has been
    // set yet, so the stop line is the last thing sent and no restore follows it.
    QTest::newRow("before the band")
        << "Begin radio configuration to train tuner?"
        << QStringList{QStringLiteral("BN;"), QStringLiteral("MD;"), QStringLiteral("FA;"),
                       QStringLiteral("TU0;LK0;")};
    // Here the radio is fully configured when Cancel comes, so all changes are undone after the
    // stop line, the operator's band, mode and frequency last. No KY line appears because no
    // carrier has been sent that would need an identification.
    QTest::newRow("before the first stop")
        << "Ready to train on first frequency?"
        << QStringList{QStringLiteral("BN;"),          QStringLiteral("MD;"),
                       QStringLiteral("FA;"),          QStringLiteral("BN04;"),
                       QStringLiteral("MD3;"),         QStringLiteral("KS;"),
                       QStringLiteral("KS024;"),       QStringLiteral("ME0069;"),
                       QStringLiteral("ME0069.0030;"), QStringLiteral("VXC;"),
                       QStringLiteral("VXC1;"),        QStringLiteral("TM1;"),
                       QStringLiteral("TU0;LK0;"),     QStringLiteral("TM0;"),
                       QStringLiteral("KS020;"),       QStringLiteral("ME0069.0010;"),
                       QStringLiteral("VXC0;"),        QStringLiteral("BN05;"),
                       QStringLiteral("MD3;"),         QStringLiteral("FA00014000000;")};
}

void TrainingTest::stepByStepCancel()
{
    QFETCH(QString, question);
    QFETCH(QStringList, wire);
    Run run;
    // Only the question of this row gets Cancel, so the run passes the earlier dialogs and stops
    // exactly at the point under test.
    run.dialogs.onDialog(question, ModalResult::Cancel);
    QVERIFY(run.connectAndForget());
    // Two bands are ticked so that the exact wire comparison also shows that Cancel ends the whole
    // run and does not just move on to the next band.
    run.check({5, 6});
    run.form()->TuneBtnClick(run.form()->Controls().ManualTuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    QVERIFY(run.w.log().contains(QStringLiteral("PROCESS TERMINATED.\tTU0;LK0;")));
    QTRY_COMPARE_WITH_TIMEOUT(run.wire(), wire, 30000);
    // A count of one shows that the question was reached, and that it was not put again for the
    // second band.
    QCOMPARE(run.dialogs.count(question), 1);
    QVERIFY(windowIsIdle(run.form()));
    // The life state has to be back at Idle as well as the window.
    QCOMPARE(run.form()->Training().st.Life(), RunLife::Idle);
    QVERIFY(!run.w.radio.isTransmitting());
}

// Escape with the carrier on: the stop line must go out first, then one identification, then the
// restores, with the second ticked band left untouched.
void TrainingTest::escapeAbortsAndRestores()
{
    Run run;
    QVERIFY(run.connectAndForget());
    run.check({5, 6});
    // A failing QTRY_VERIFY inside the lambda returns from the lambda alone, not from the test.
    // The flag then stays false, Escape is not pressed, and the check after the run makes the
    // failure plain.
    bool transmittingAtAbort = false;
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        // The log line can appear before the radio has read TU2;. Waiting for the carrier makes
        // sure that Escape cuts a real transmission and not one still on its way.
        QTRY_VERIFY_WITH_TIMEOUT(run.w.radio.isTransmitting(), 30000);
        transmittingAtAbort = true;
        QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape);
    });
    // Escape again while the settings are being put back, and after: neither changes anything.
    WhenLogShows(run.form(), QStringLiteral("Restoring keyer speed"),
                 [&] { QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape); });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    QVERIFY(transmittingAtAbort);
    // TU0;LK0; travels as one line, so carrier and lock are released together. The usual separate
    // TU0; and LK0; of a stop are absent, and so is the second stop at 10130 kHz.
    QTRY_COMPARE_WITH_TIMEOUT(
        run.wire(), (QStringList{QStringLiteral("BN;"),           QStringLiteral("MD;"),
                                 QStringLiteral("FA;"),           QStringLiteral("BN04;"),
                                 QStringLiteral("MD3;"),          QStringLiteral("KS;"),
                                 QStringLiteral("KS024;"),        QStringLiteral("ME0069;"),
                                 QStringLiteral("ME0069.0030;"),  QStringLiteral("VXC;"),
                                 QStringLiteral("VXC1;"),         QStringLiteral("TM1;"),
                                 QStringLiteral("FA10110;LK1;"),  QStringLiteral("TU2;"),
                                 QStringLiteral("TU0;LK0;"),      QStringLiteral("KY DE K1ABC;"),
                                 QStringLiteral("TM0;"),          QStringLiteral("KS020;"),
                                 QStringLiteral("ME0069.0010;"),  QStringLiteral("VXC0;"),
                                 QStringLiteral("BN05;"),         QStringLiteral("MD3;"),
                                 QStringLiteral("FA00014000000;")}),
        30000);
    // The third Escape comes when the run is over. The count below must still be one, so neither
    // this nor the one during the restores adds a second stop.
    QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape);
    QCOMPARE(run.w.log().count(QStringLiteral("PROCESS TERMINATED.\tTU0;LK0;")), 1);
    // The stop line goes out at once; the identification the cut carrier is owed and the
    // restores follow it, each with its own pause.
    const qsizetype abortAt =
        run.steps.indexOf(Step{QStringLiteral("Training tuner...\tTU2;"), 15000});
    // The stop line is on the wire between TU2; and the identification but is missing here, since
    // it is sent without a pause and makes no step. The search above needs the exact pair, text
    // and 15000 ms, to find where the abort struck.
    QCOMPARE(
        run.steps.mid(abortAt + 1),
        (QList<Step>{{QStringLiteral("Sending ID.\tKY DE K1ABC;"), 4500},
                     {QStringLiteral("Turning off TX meter data.\tTM0;"), 500},
                     {QStringLiteral("Restoring keyer speed to 20 WPM.\tKS020;"), 500},
                     {QStringLiteral("Restoring TUNE LP level to 10 watts.\tME0069.0010;"), 500},
                     {QStringLiteral("Restoring VOX setting to Off.\tVXC0;"), 500},
                     {QStringLiteral("Restoring band to 20 m.\tBN05;"), 1000},
                     {QStringLiteral("Restoring mode to CW.\tMD3;"), 1000},
                     {QStringLiteral("Restoring VFO A to 14.000 MHz.\tFA00014000000;"), 1000}}));
    QVERIFY(windowIsIdle(run.form()));
    QVERIFY(!run.w.radio.isTransmitting());
}

// Space ends the training wait early but must leave the identification alone, as that has to be
// sent in full. The radio already matches, which keeps the lines before the first stop down to
// nine.
void TrainingTest::spaceSkipsOnlyTheTrainingWait()
{
    Run run(radioWith(24, 30, true));
    QVERIFY(run.connectAndForget());
    run.check({5});
    run.form()->Controls().Seconds->setText(QStringLiteral("24"));
    SetDelayDivisorForTests(1); // the training wait would be 24 s: only the skip ends it soon
    // Space is pressed at real speed, and the divisor goes back to kDivisor afterwards, so the
    // rest of the run, including the second stop's 24 s, is shortened again.
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Space);
        SetDelayDivisorForTests(kDivisor);
    });
    // This Space falls into the identification and must have no effect; the count of one "User
    // advance" line below would be two if it had.
    WhenLogShows(run.form(), QStringLiteral("Sending ID."),
                 [&] { QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Space); });
    QElapsedTimer clock;
    clock.start();
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    // The nine configuration steps take 5.5 s at real speed (seven of 500 ms and two of 1000 ms).
    // An unskipped wait of 24 s would exceed the limit by itself, so passing proves that the skip
    // worked.
    QVERIFY(clock.elapsed() < 20000);

    QCOMPARE(run.w.log().count(QStringLiteral("  User advance to next frequency.\tTU0;LK0;")), 1);
    // Nine lines come first: BN;, MD;, FA;, BN04;, MD3;, KS;, ME0069;, VXC; and TM1;. The slice
    // thus starts at the first stop. The skip adds its own TU0;LK0; and the stop then finishes as
    // usual with TU0;, the identification and LK0;, before the next frequency.
    QTRY_COMPARE_WITH_TIMEOUT(run.wire().mid(9, 7),
                              (QStringList{QStringLiteral("FA10110;LK1;"), QStringLiteral("TU2;"),
                                           QStringLiteral("TU0;LK0;"), QStringLiteral("TU0;"),
                                           QStringLiteral("KY DE K1ABC;"), QStringLiteral("LK0;"),
                                           QStringLiteral("FA10130;LK1;")}),
                              30000);
    QVERIFY(!run.w.radio.isTransmitting());
}

// Two bands in one run: covers the order of bands, the progress over all stops together, and the
// number formats of the frequencies.
void TrainingTest::sixtyMetresThenThirty()
{
    Run run(radioWith(24, 30, true));
    QVERIFY(run.connectAndForget());
    // The boxes are given as 5 then 3, yet 60 m (BN02;) is trained before 30 m (BN04;): the run
    // follows the band order, not the order of ticking.
    run.check({5, 3});
    QStringList labels;
    // The observer is called at the pauses, while the labels still show the stop in progress;
    // reading them after the run would be too late. Testing the last logged command keeps one
    // sample per frequency change and drops the other pauses.
    SetDelayObserverForTests([&](int) {
        if (lastLogCommand(run.form()).startsWith(QStringLiteral("Changing frequency")))
            labels << run.form()->ProgressBarLabel->text() + QStringLiteral(" ") +
                          run.form()->Controls().FreqLabel->text();
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    // Progress counts stops over all ticked bands: five on 60 m and two on 30 m make seven. The
    // first shows 1/7 = 14 %, the second 2/7 = 28.6, rounded to 29 %. A stop is counted when it
    // begins, so 100 % appears as the last one starts.
    QCOMPARE(labels, (QStringList{QStringLiteral("14% Frequency: 5.3320 MHz"),
                                  QStringLiteral("29% Frequency: 5.3480 MHz"),
                                  QStringLiteral("43% Frequency: 5.3585 MHz"),
                                  QStringLiteral("57% Frequency: 5.3730 MHz"),
                                  QStringLiteral("71% Frequency: 5.4050 MHz"),
                                  QStringLiteral("86% Frequency: 10.110 MHz"),
                                  QStringLiteral("100% Frequency: 10.130 MHz")}));
    QStringList frequencies;
    for (const QString &line : run.wire()) {
        if (line.startsWith(QStringLiteral("FA")) || line.startsWith(QStringLiteral("BN")))
            frequencies << line;
    }
    // The 60 m stops are sent in Hz, as 5358.5 kHz has no whole number of kHz, while the 30 m
    // stops are sent in kHz. The return to BN05; and 14 MHz comes once, after the last band, not
    // between the two.
    QCOMPARE(frequencies,
             (QStringList{QStringLiteral("BN;"), QStringLiteral("FA;"), QStringLiteral("BN02;"),
                          QStringLiteral("FA5332000;LK1;"), QStringLiteral("FA5348000;LK1;"),
                          QStringLiteral("FA5358500;LK1;"), QStringLiteral("FA5373000;LK1;"),
                          QStringLiteral("FA5405000;LK1;"), QStringLiteral("BN04;"),
                          QStringLiteral("FA10110;LK1;"), QStringLiteral("FA10130;LK1;"),
                          QStringLiteral("BN05;"), QStringLiteral("FA00014000000;")}));
    // The taskbar's range is the number of stops, 5 + 2 = 7, and its value is back at zero once
    // the run has ended.
    QCOMPARE(run.form()->WinTaskbar1->maximum(), 7);
    QCOMPARE(run.form()->WinTaskbar1->value(), 0);
    QVERIFY(!run.w.radio.isTransmitting());
}

// In test mode the steps are logged but kept off the wire. The stop line is the exception: Escape
// sends it directly, so it reaches the radio even here.
void TrainingTest::dryRunSendsOnlyTheDirectStopLine()
{
    Run run;
    QVERIFY(run.connectAndForget());
    run.form()->Training().st.TestMode = true;
    SetDelayDivisorForTests(1); // the dry run's own thousandfold shortening is enough
    run.check({5});
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."),
                 [&] { QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape); });
    run.form()->TuneBtnClick(run.form()->Controls().ManualTuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    // The three opening warnings about amplifier, tuner and settings are not asked in a dry run;
    // the step-by-step questions still are.
    QCOMPARE(run.dialogs.texts(),
             (QStringList{QStringLiteral("Begin radio configuration to train tuner?"),
                          QStringLiteral("Ready to train on first frequency?")}));
    QVERIFY(run.w.log().contains(QStringLiteral("  Training tuner...\tTU2;")));
    // Closing the link and letting it settle comes first, because the next check claims that
    // nothing else was sent. Without it, a line still under way could be missed.
    QVERIFY(run.closeLinkAndSettle());
    QCOMPARE(run.wire(), QStringList{QStringLiteral("TU0;LK0;")});
    QVERIFY(windowIsIdle(run.form()));
}

// The simulated radio closes the connection by itself after a set number of commands, so the loss
// falls inside the first of two bands. The run has to end with one message and an idle window,
// without working through its remaining steps.
void TrainingTest::linkDropsInTheMiddleOfABand()
{
    k4sim::Options options = radioWith(20, 10, false);
    // BN; MD; FA; BN04 MD3 KS KS024 ME ME-set VXC VXC1 FA LK1: then gone
    options.closeAfterCommands = 13;
    Run run(options);
    QVERIFY(run.w.connect());
    run.check({5, 6});
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    // The loss may be noticed in more than one place, but the operator gets a single dialog and
    // the log a single "Disconnected." line.
    QCOMPARE(run.dialogs.count(kLinkLost), 1);
    QCOMPARE(run.form()->Controls().StatusLight->BrushColor(), TForm1::StatusRed);
    QCOMPARE(run.w.log().count(QStringLiteral("  Disconnected.")), 1);
    QVERIFY(run.form()->Controls().ConnectBtn->isEnabled());
    QVERIFY(windowIsIdle(run.form()));
    QVERIFY(!run.form()->Running());
    // Nothing was waited for after the link was found gone.
    const qsizetype lostAt = run.w.log().indexOf(QStringLiteral("  Disconnected."));
    // indexOf gives -1 when the text is absent, and mid(-1) would search the whole log instead of
    // the part after the loss. This check keeps the next one meaningful.
    QVERIFY(lostAt > 0);
    QVERIFY(!run.w.log().mid(lostAt).contains(QStringLiteral("Sending ID.")));
    QVERIFY(!run.w.radio.isTransmitting());
}

// The call sign is placed in the identification command, so its characters matter. With
// "K1ABC;TU2" the line would read KY DE K1ABC;TU2; and the semicolon would turn one command into
// two, the second one starting the carrier.
void TrainingTest::refusesAnInvalidCallSign_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("empty") << "";
    QTest::newRow("two characters") << "K1";
    QTest::newRow("a command inside") << "K1ABC;TU2";
    QTest::newRow("Morse control character") << "K1<AB";
}

void TrainingTest::refusesAnInvalidCallSign()
{
    QFETCH(QString, call);
    Run run;
    QVERIFY(run.connectAndForget());
    run.form()->Controls().CallSign->setText(call);
    run.check({5});
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    // One dialog and no more: the call sign is checked before the three opening questions are put.
    QCOMPARE(run.dialogs.texts(), QStringList{QStringLiteral("Not a valid call sign.")});
    QVERIFY(run.closeLinkAndSettle());
    // This holds for everything the radio received since connectAndForget, so a refused run has
    // not even sent its queries.
    QVERIFY(run.w.radio.received().isEmpty());
    QVERIFY(!run.form()->Running());
}

// Three fields are set outside their limits: 99 s becomes 24 s, 3 W becomes 7 W and 40 WPM becomes
// 24 WPM.
void TrainingTest::outOfRangeFieldsAreClamped()
{
    Run run(radioWith(24, 30, true));
    QVERIFY(run.w.connect());
    run.form()->Controls().Seconds->setText(QStringLiteral("99"));
    run.form()->Controls().Watts->setText(QStringLiteral("3"));
    run.form()->Controls().CWspeed->setText(QStringLiteral("40"));
    run.check({5});
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    // The recorded pause is 24000 ms, which shows that the clamped value is used by the run itself
    // and is not just displayed.
    QVERIFY(run.steps.contains(Step{QStringLiteral("Training tuner...\tTU2;"), 24000}));
    // The radio starts at 30 W, so the corrected 7 W differs from it and a set command has to go
    // out, making the lower limit visible on the wire.
    QVERIFY(run.steps.contains(
        Step{QStringLiteral("Setting TUNE LP level to 7 watts.\tME0069.0007;"), 500}));
    // 40 WPM becomes 24, which the radio already has: no keyer-speed command at all.
    QVERIFY(!run.wire().contains(QStringLiteral("KS040;")) &&
            !run.wire().contains(QStringLiteral("KS024;")));
    // The corrected values are also written back into the fields, so the operator sees what the
    // run worked with.
    QCOMPARE(run.form()->Controls().Seconds->text(), QStringLiteral("24"));
    QCOMPARE(run.form()->Controls().CWspeed->text(), QStringLiteral("24"));
    QVERIFY(!run.w.radio.isTransmitting());
}

// Before any link there is nothing to stop: Escape in the log sends nothing, logs nothing
// and leaves the band boxes as they were.
void TrainingTest::escapeWithoutALinkChangesNothing()
{
    // The form is built here without a Run, so there is neither radio nor link behind it. The
    // recorder stands ready before the form and would catch any dialog it opens.
    DialogRecorder dialogs;
    TForm1 form;
    // The boxes are switched off first, so that a stop which wrongly unlocked them would be
    // noticed in the loop below.
    form.EnableCheckBoxes(false);
    const QString log = form.Controls().RichEdit1->toPlainText();
    QTest::keyClick(form.Controls().RichEdit1, Qt::Key_Escape);
    QCOMPARE(form.Controls().RichEdit1->toPlainText(), log);
    for (int n = 1; n <= 11; ++n)
        QVERIFY(!form.CheckBox(n)->isEnabled());
    // Quit must stay down too: the key press is ignored altogether and leaves no request to stop
    // behind.
    QVERIFY(!form.Training().st.Quit);
    QVERIFY(dialogs.shown.isEmpty());
}

void TrainingTest::helpDuringARunDoesNotHoldTheCarrier()
{
    Run run(radioWith(24, 30, true));
    THelpForm help(run.form());
    // Help1Click shows the form behind the global HelpForm, so that is pointed at the local window
    // for this test.
    const GlobalWindow helpShown(HelpForm, &help);
    QVERIFY(run.w.connect());
    run.check({5});
    bool opened = false;
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        run.form()->Help1Click(); // returns at once: the run's pause goes on beneath it
        opened = help.isVisible();
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    QVERIFY(opened);
    // Reaching the second stop shows that the first one timed out normally with the help window
    // open.
    QTRY_VERIFY_WITH_TIMEOUT(run.wire().contains(QStringLiteral("FA10130;LK1;")), 30000);
    QVERIFY(!run.w.radio.isTransmitting());
}

// Starts the run from the keyboard instead of calling the click handler, so focus, the default
// button and the locking of the fields all take part.
void TrainingTest::enterStartsOneRunThatEscapeAborts()
{
    QTemporaryDir folder;
    // Declared before the Run and so destroyed after it: the form is gone before the working
    // folder is left and the temporary directory removed.
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    Run run;
    TForm1 *form = run.form();
    form->show();
    // Keyboard focus takes effect in an active window, and the Enter press below relies on the
    // call sign field having it.
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->Controls().CallSign->setText(QStringLiteral("K1ABC"));
    QVERIFY(run.w.connect());
    run.check({5});

    bool bandsLocked = false;
    WhenLogShows(form, QStringLiteral("Training tuner..."), [&] {
        // Sampled during the training wait, since the end of the run unlocks everything again. Box
        // 6 is not part of this run, so its being off shows that all bands are locked and not just
        // the ticked one.
        bandsLocked =
            !form->CheckBox(6)->isEnabled() && !form->Controls().ManualTuneBtn->isEnabled();
        QTest::keyClick(form->Controls().RichEdit1, Qt::Key_Escape);
    });
    // Enter in a field presses "Auto-Train Tuner"; the field being disabled under the cursor
    // must not run its checks and unlock the bands in mid-run.
    form->Controls().CallSign->setFocus();
    QTest::keyClick(form->Controls().CallSign, Qt::Key_Return);
    QVERIFY(waitForRunEnd(form));

    QVERIFY(bandsLocked);
    // Exactly one abort line means that Enter started a single run and that the one Escape ended
    // it.
    QCOMPARE(run.w.log().count(QStringLiteral("PROCESS TERMINATED.")), 1);
    // This question belongs to the step-by-step mode. Its absence shows that Enter pressed the
    // automatic button and not ManualTuneBtn.
    QVERIFY(
        !run.dialogs.texts().contains(QStringLiteral("Begin radio configuration to train tuner?")));
    QVERIFY(windowIsIdle(form));
    QVERIFY(!run.w.radio.isTransmitting());
    form->hide();
}

// Closing the window while the carrier is on must do all that Escape does, including
// identification and restores, before the link goes down.
void TrainingTest::closingInMidRunEndsItLikeAnAbort()
{
    Run run;
    QVERIFY(run.connectAndForget());
    run.check({5});
    // close() is called from inside one of the run's pauses, so it returns into a run that still
    // has its cleanup ahead. The form must stay alive until waitForRunEnd is through.
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] { run.form()->close(); });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    // The close ends the link; once the radio has seen that, it has read every line.
    QVERIFY(QTest::qWaitFor([&] { return !run.w.radio.isClientConnected(); }, 60000));
    // Twelve configuration lines and FA10110;LK1; come first, so the slice begins at TU2;. The
    // order after it is the same as for an Escape abort.
    QCOMPARE(run.wire().mid(13),
             (QStringList{QStringLiteral("TU2;"), QStringLiteral("TU0;LK0;"),
                          QStringLiteral("KY DE K1ABC;"), QStringLiteral("TM0;"),
                          QStringLiteral("KS020;"), QStringLiteral("ME0069.0010;"),
                          QStringLiteral("VXC0;"), QStringLiteral("BN05;"), QStringLiteral("MD3;"),
                          QStringLiteral("FA00014000000;")}));
    QCOMPARE(run.w.radio.band(), 5);
    QCOMPARE(run.w.radio.frequencyHz(), 14000000);
    QCOMPARE(run.w.radio.keyerSpeed(), 20);
    QCOMPARE(run.w.radio.tuneLp(), 10);
    QVERIFY(!run.w.radio.vox());
    QVERIFY(!run.w.radio.isTransmitting());
    QVERIFY(run.dialogs.texts().contains(
        QStringLiteral("You may now put your tuner back in Manual mode.")));
}

void TrainingTest::refusedWithoutALink()
{
    Run run;
    // The boxes are enabled by hand so that a band can be ticked without a link; the refusal is
    // then due to the missing link and not to an empty selection.
    run.form()->EnableCheckBoxes(true);
    run.check({5});
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    // The link is checked before the opening questions, so this is the only dialog.
    QCOMPARE(run.dialogs.texts(), QStringList{kLinkDown});
    QVERIFY(!run.form()->Running());
    QVERIFY(!run.w.log().contains(QStringLiteral("DONE.")));
}

// The pause after the identification must last as long as the Morse does, or the steps after it
// would come while the radio is still keying. The radio already runs at 10 WPM and the field asks
// for the same, so no speed is set.
void TrainingTest::identificationWaitFitsTheMorseSpeed()
{
    Run run(radioWith(10, 30, true));
    run.form()->Controls().CWspeed->setText(QStringLiteral("10"));
    QVERIFY(run.w.connect());
    run.check({5});
    // The field stays editable during a run; the radio keys at what the band set.
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."),
                 [&] { run.form()->Controls().CWspeed->setText(QStringLiteral("24")); });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    // "DE K1ABC" is 81 dot lengths: 9.72 s at 10 WPM, more than the usual 4.5 s.
    QVERIFY(run.steps.contains(Step{QStringLiteral("Sending ID.\tKY DE K1ABC;"), 81 * 120 + 250}));
    QVERIFY(!run.w.radio.isTransmitting());
}

void TrainingTest::escapeDuringTheIdentification_data()
{
    QTest::addColumn<int>("percent"); // of the identification's pause gone by at Escape
    // The rows cover Escape right at the start, halfway, and with a tenth of the pause left.
    for (int percent : {0, 50, 90})
        QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(percent))) << percent;
}

// Escape while "DE K1ABC" is going out: no second identification, and the restores wait
// out what is left of its pause instead of a new one.
void TrainingTest::escapeDuringTheIdentification()
{
    QFETCH(int, percent);
    Run run(radioWith(24, 30, true));
    QVERIFY(run.connectAndForget());
    run.check({5});
    WhenLogShows(run.form(), QStringLiteral("Sending ID."), [&] {
        // PacedInterval turns the nominal 4500 ms into the shortened time the tests run at, so the
        // percentage fits the actual pause. qWait keeps the event loop going, and the run's own
        // pause goes on meanwhile.
        QTest::qWait(PacedInterval(4500) * percent / 100);
        QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape);
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    QVERIFY(run.closeLinkAndSettle());
    // Nine configuration lines, then FA10110;LK1;, TU2; and TU0; make twelve, so the slice starts
    // at the identification. A second KY line or a separate LK0; after the stop line would break
    // the comparison.
    QCOMPARE(run.wire().mid(12),
             (QStringList{QStringLiteral("KY DE K1ABC;"), QStringLiteral("TU0;LK0;"),
                          QStringLiteral("TM0;"), QStringLiteral("BN05;"), QStringLiteral("MD3;"),
                          QStringLiteral("FA00014000000;")}));
    // One step of 4500 ms for the identification: Escape must not add another full wait for it.
    QCOMPARE(run.steps.count(Step{QStringLiteral("Sending ID.\tKY DE K1ABC;"), 4500}), 1);
    QCOMPARE(run.steps.last(),
             Step(QStringLiteral("Restoring VFO A to 14.000 MHz.\tFA00014000000;"), 1000));
    QVERIFY(!run.w.radio.isTransmitting());
}

// Here the abort comes first and the window is closed while its restores are running. The close
// must neither cut them off nor start a second cleanup.
void TrainingTest::closingDuringAnAbortLetsTheRestoreFinish()
{
    Run run;
    QVERIFY(run.w.connect());
    QTRY_VERIFY_WITH_TIMEOUT(run.w.radio.isClientConnected(), 30000);
    run.check({5});
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."),
                 [&] { QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape); });
    WhenLogShows(run.form(), QStringLiteral("Restoring keyer speed"), [&] { run.form()->close(); });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    // Polled because the program's end may come slightly after the end of the run.
    QTRY_VERIFY_WITH_TIMEOUT(run.form()->Terminated(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(run.w.radio.tuneLp(), 10, 30000);
    QVERIFY(!run.w.radio.vox());
    QCOMPARE(run.w.radio.keyerSpeed(), 20);
    QVERIFY(!run.w.radio.isTransmitting());
}

// Two runs on the same form: what the first one read must not be sent back by a second one that
// was stopped before reading those values itself.
void TrainingTest::laterRunDoesNotRestoreStaleValues()
{
    Run run;
    QVERIFY(run.w.connect());
    QTRY_VERIFY_WITH_TIMEOUT(run.w.radio.isClientConnected(), 30000);
    run.check({5});
    run.form()->TuneBtnClick(
        run.form()->Controls().TuneBtn); // reads 20 WPM, 10 W, VOX off; restores them
    QVERIFY(waitForRunEnd(run.form()));
    // Drops the traffic of the first run, so that the wire below holds the second run alone.
    run.w.radio.clear();

    run.check({5});
    // The abort falls before KS;, ME0069; and VXC; are asked. Values kept from the first run would
    // show up as KS020;, ME0069.0010; or VXC0; among the restores.
    WhenLogShows(run.form(), QStringLiteral("Change to CW mode."),
                 [&] { QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape); });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    // Band, mode and VFO A were read again in this run and are put back. TM0; is missing because
    // TM1; was not reached, and KY because no carrier was sent.
    QTRY_COMPARE_WITH_TIMEOUT(
        run.wire(),
        (QStringList{QStringLiteral("BN;"), QStringLiteral("MD;"), QStringLiteral("FA;"),
                     QStringLiteral("BN04;"), QStringLiteral("MD3;"), QStringLiteral("TU0;LK0;"),
                     QStringLiteral("BN05;"), QStringLiteral("MD3;"),
                     QStringLiteral("FA00014000000;")}),
        30000);
}

// Each row sets what the radio reports, which warnings the log must hold, and which commands must
// follow the last stop. A setting named in a warning has to be missing from the restores.
void TrainingTest::unreadValuesAreNamedInRed_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<int>("keyerSpeed");
    QTest::addColumn<int>("tuneLp");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("restores");
    const QString keyer =
        QStringLiteral("Could not read the keyer speed; it will not be restored.");
    const QString tuneLp =
        QStringLiteral("Could not read the TUNE LP level; it will not be restored.");
    // The radio answers no query here, so the 20 and 10 have no influence. All six readings fail,
    // and only the meter data is switched off at the end, which needs no earlier reading.
    QTest::newRow("radio that never answers")
        << false << 20 << 10
        << QStringList{QStringLiteral("Could not read the band; it will not be restored."),
                       QStringLiteral("Could not read the mode; it will not be restored."),
                       QStringLiteral(
                           "Could not read the VFO A frequency; it will not be restored."),
                       keyer,
                       tuneLp,
                       QStringLiteral("Could not read the VOX setting; it will not be restored.")}
        << QStringList{QStringLiteral("TM0;")};
    // KS999999; was once put back into the radio as it came.
    QTest::newRow("keyer speed out of range")
        << true << 999999 << 10
        << QStringList{QStringLiteral("The radio reported the keyer speed out of range "
                                      "(KS999999;); it will not be restored.")}
        << QStringList{QStringLiteral("TM0;"),  QStringLiteral("ME0069.0010;"),
                       QStringLiteral("VXC0;"), QStringLiteral("BN05;"),
                       QStringLiteral("MD3;"),  QStringLiteral("FA00014000000;")};
    // So was a TUNE LP of 9999 W; and 0 W was read, then called unread.
    QTest::newRow("TUNE LP past the radio's limit")
        << true << 20 << 9999
        << QStringList{QStringLiteral("The radio reported the TUNE LP level out of range "
                                      "(ME0069.9999;); it will not be restored.")}
        << QStringList{QStringLiteral("TM0;"),  QStringLiteral("KS020;"),
                       QStringLiteral("VXC0;"), QStringLiteral("BN05;"),
                       QStringLiteral("MD3;"),  QStringLiteral("FA00014000000;")};
    // Zero is a valid answer but not a level that is restored, so it gets its own wording, apart
    // from "Could not read" and "out of range".
    QTest::newRow("TUNE LP 0 W")
        << true << 20 << 0
        << QStringList{QStringLiteral("The radio reported TUNE LP 0 W; it will not be restored.")}
        << QStringList{QStringLiteral("TM0;"),  QStringLiteral("KS020;"),
                       QStringLiteral("VXC0;"), QStringLiteral("BN05;"),
                       QStringLiteral("MD3;"),  QStringLiteral("FA00014000000;")};
}

void TrainingTest::unreadValuesAreNamedInRed()
{
    QFETCH(bool, answers);
    QFETCH(int, keyerSpeed);
    QFETCH(int, tuneLp);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, restores);
    k4sim::Options options = radioWith(keyerSpeed, tuneLp, false);
    options.noReplies = !answers;
    Run run(options);
    QVERIFY(run.connectAndForget());
    run.check({5});
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    const QString log = run.w.log();
    // Counting the phrase shared by all warnings catches extra ones as well; the loop then checks
    // that each expected text appears once and in the notice colour.
    QCOMPARE(log.count(QStringLiteral("it will not be restored")), warnings.size());
    for (const QString &warning : warnings) {
        QCOMPARE(log.count(warning), 1);
        QCOMPARE(logColourOf(run.form(), warning), run.form()->LogTextColor(LogColor::Notice));
    }

    // Only what was read goes back: after the last stop's unlock come the restores alone
    // (the meter data off first, whatever was read).
    QVERIFY(run.closeLinkAndSettle());
    // lastIndexOf compares whole list entries, so it finds the separate LK0; that closes the last
    // stop. The empty strings from the blank step and DONE are removed, leaving the restores in
    // the order they were sent.
    const QStringList wire = run.wire();
    QStringList sentBack = wire.mid(wire.lastIndexOf(QStringLiteral("LK0;")) + 1);
    sentBack.removeAll(QString());
    QCOMPARE(sentBack, restores);
}

void TrainingTest::lateAnswers_data()
{
    QTest::addColumn<QString>("query");    // the radio leaves it unanswered...
    QTest::addColumn<QByteArray>("reply"); // ...and sends this later,
    QTest::addColumn<QString>("when");     // once the log shows this
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("used");
    QTest::addColumn<QStringList>("restores");
    // The complete restore sequence for a radio at 20 WPM, 10 W and VOX off. Each row expects
    // either all of it or all but the setting whose answer came too late.
    const QStringList all{QStringLiteral("TM0;"),          QStringLiteral("KS020;"),
                          QStringLiteral("ME0069.0010;"),  QStringLiteral("VXC0;"),
                          QStringLiteral("BN05;"),         QStringLiteral("MD3;"),
                          QStringLiteral("FA00014000000;")};
    const auto without = [&all](const QString &restore) {
        QStringList rest = all;
        rest.removeAll(restore);
        return rest;
    };
    // After the query's pause, before the run acts on the value: used as if in time.
    QTest::newRow("band, while the mode is asked")
        << "BN;" << QByteArray("BN05;") << "Requesting mode."
        << "the band" << true << all;
    // Once the run has acted on it: named unread, logged late, not put back.
    QTest::newRow("band, once set") << "BN;" << QByteArray("BN05;") << "Setting band to"
                                    << "the band" << false << without(QStringLiteral("BN05;"));
    // By now the run has sent its band command, so a VFO A answer can no longer be relied on to
    // tell where the operator was.
    QTest::newRow("VFO A, once the band is set")
        << "FA;" << QByteArray("FA00014000000;") << "Setting band to"
        << "the VFO A frequency" << false << without(QStringLiteral("FA00014000000;"));
    QTest::newRow("keyer speed, once set")
        << "KS;" << QByteArray("KS020;") << "Set keyer speed to"
        << "the keyer speed" << false << without(QStringLiteral("KS020;"));
    QTest::newRow("VOX, at the first stop")
        << "VXC;" << QByteArray("VXC0;") << "Changing frequency to"
        << "the VOX setting" << false << without(QStringLiteral("VXC0;"));
}

// Whatever the log says about a value read late is what the run then does with it.
void TrainingTest::lateAnswers()
{
    QFETCH(QString, query);
    QFETCH(QByteArray, reply);
    QFETCH(QString, when);
    QFETCH(QString, setting);
    QFETCH(bool, used);
    QFETCH(QStringList, restores);
    k4sim::Options options = radioWith(20, 10, false);
    options.unanswered = QStringList{query};
    Run run(options);
    QVERIFY(run.connectAndForget());
    run.check({5});
    // The radio keeps silent on the query itself, and this hook sends the answer at the chosen
    // point of the run. That makes the delay depend on the run's progress and not on a clock.
    WhenLogShows(run.form(), when, [&] { run.w.radio.send(reply); });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    const QString unread =
        QStringLiteral("Could not read ") + setting + QStringLiteral("; it will not be restored.");
    const QString late =
        QStringLiteral(" (too late for ") + setting + QStringLiteral(": not used)");
    const QString log = run.w.log();
    // The total covers all settings, so a late answer to one query must not cause a warning about
    // another.
    QCOMPARE(log.count(QStringLiteral("Could not read")), used ? 0 : 1);
    QCOMPARE(log.contains(unread), !used);
    QCOMPARE(log.contains(late), !used);
    // The late answer is logged as a reply exactly once, whether it is used or not.
    const QStringList replies = log.split(QLatin1Char('\n')).filter(QStringLiteral("  Reply: "));
    QCOMPARE(replies.filter(QString::fromLatin1(reply)).size(), 1);

    QVERIFY(run.closeLinkAndSettle());
    const QStringList wire = run.wire();
    QStringList sentBack = wire.mid(wire.lastIndexOf(QStringLiteral("LK0;")) + 1);
    sentBack.removeAll(QString());
    QCOMPARE(sentBack, restores);
}

// Supplies main with the application object that the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TrainingTest)
#include "tst_training.moc"
