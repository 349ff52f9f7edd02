// Logged, paced command lines: the log line, the bytes on the wire, the wait and what
// cuts it short, and the stop-transmit line at close.

#include "support/Fixture.h"
#include "support/WorkingFolder.h"
#include "util/CommandLine.h"

#include <QElapsedTimer>
#include <QtTest>

// The window tests drive the real form against a simulated radio. After connect() they wait until
// the radio has seen the client where its side matters, since the link comes up through the event
// loop, and then clear() what it has received so that a comparison covers only the lines under
// test.
class CommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void sendMessageLogsAndSends_data();
    void sendMessageLogsAndSends();
    void trainingStepOffersTheSpaceBar();
    void quitMakesSendMessageDoNothing();
    void dryRunSendsNothingAndShortensWaits();
    void nestedHandlerEndsTheWait_data();
    void nestedHandlerEndsTheWait();
    void closingStopsOnlyWhatThisCopyKeyed_data();
    void closingStopsOnlyWhatThisCopyKeyed();
    void dryRunArgument_data();
    void dryRunArgument();
    void commandLine_data();
    void commandLine();
    void waitWakesEarlyOnLongRests_data();
    void waitWakesEarlyOnLongRests();
};

// The log line is two blanks, the description, a tab and the command. On the wire only the command
// goes out, followed by CR LF.
void CommandsTest::sendMessageLogsAndSends_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("macro");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("command") << "Change to CW mode."
                             << "MD3;"
                             << "  Change to CW mode.\tMD3;" << QByteArray("MD3;\r\n");
    QTest::newRow("two commands on a line")
        << "Changing frequency to 1.805 MHz."
        << "FA1805;LK1;"
        << "  Changing frequency to 1.805 MHz.\tFA1805;LK1;" << QByteArray("FA1805;LK1;\r\n");
    // The log keeps the accented letter while the wire carries one question mark for it. The
    // replacement is per character: the letter is two bytes in UTF-8 but gives a single mark.
    QTest::newRow("character above 0x7F")
        << "Sending ID." << QString::fromUtf8("KY DE F5É;")
        << QString::fromUtf8("  Sending ID.\tKY DE F5É;") << QByteArray("KY DE F5?;\r\n");
    QTest::newRow("empty") << ""
                           << ""
                           << "  \t" << QByteArray("\r\n");
}

void CommandsTest::sendMessageLogsAndSends()
{
    QFETCH(QString, description);
    QFETCH(QString, macro);
    QFETCH(QString, logLine);
    QFETCH(QByteArray, wire);

    DialogRecorder dialogs;
    WindowUnderTest w;
    QVERIFY(w.connect());
    QTRY_VERIFY_WITH_TIMEOUT(w.radio.isClientConnected(), 5000);
    w.radio.clear();

    w.form->SendMessage(description, macro, 500);
    // Splitting first makes this a whole-line match, so extra text before or after the expected
    // line fails the test.
    QVERIFY(w.log().split(QLatin1Char('\n')).contains(logLine));
    QTRY_COMPARE_WITH_TIMEOUT(w.radio.received(), wire, 5000);
}

void CommandsTest::trainingStepOffersTheSpaceBar()
{
    DialogRecorder dialogs;
    WindowUnderTest w;
    QVERIFY(w.connect());
    // The command here is the one that ends a transmission, and the same one is sent again below.
    // Only the description differs, so it is the description that turns the space bar offer on,
    // and the simulated radio is never keyed.
    w.form->SendMessage(QStringLiteral("Training tuner..."), QStringLiteral("TU0;"), 10);
    QVERIFY(w.form->st.AllowForceNext);
    QVERIFY(w.log().endsWith(QStringLiteral(
        "  Training tuner...\tTU0;\n  Press Spacebar to stop training this segment & move to "
        "next frequency.\n")));

    w.form->SendMessage(QStringLiteral("End transmit."), QStringLiteral("TU0;"), 10);
    // The offer lasts for the training step only; the next message withdraws it, or a key press
    // could cut short a wait it was not meant for.
    QVERIFY(!w.form->st.AllowForceNext);
}

void CommandsTest::quitMakesSendMessageDoNothing()
{
    DialogRecorder dialogs;
    // The 1 keeps waits at full length, so a quick return can come only from Quit and not from
    // shortened test timing.
    WindowUnderTest w(k4sim::Options{}, 1);
    QVERIFY(w.connect());
    QTRY_VERIFY_WITH_TIMEOUT(w.radio.isClientConnected(), 5000);
    const QString before = w.log();
    w.radio.clear();

    // Set after connecting, so that an open link exists and the silence checked below is due to
    // the flag.
    w.form->st.Quit = true;
    QElapsedTimer clock;
    clock.start();
    w.form->SendMessage(QStringLiteral("Training tuner..."), QStringLiteral("TU2;"), 600000);
    QVERIFY(clock.elapsed() < 60000); // a real wait would take ten minutes
    QCOMPARE(w.log(), before);
    // Once the radio has seen the link close, it has read all that was written before.
    w.form->Client1.Disconnect();
    QTRY_VERIFY_WITH_TIMEOUT(!w.radio.isClientConnected(), 5000);
    QVERIFY(w.radio.received().isEmpty());
}

void CommandsTest::dryRunSendsNothingAndShortensWaits()
{
    DialogRecorder dialogs;
    WindowUnderTest w(k4sim::Options{}, 1); // real time: only dry-run mode shortens
    QVERIFY(w.connect());
    QTRY_VERIFY_WITH_TIMEOUT(w.radio.isClientConnected(), 5000);
    w.radio.clear();
    // Set once the link is up: SendMessage could write to the radio, and the empty receive buffer
    // at the end shows that it did not. The wait shrinks to a thousandth, 600000 ms to 600 ms.
    w.form->st.TestMode = true;

    QElapsedTimer clock;
    clock.start();
    w.form->SendMessage(QStringLiteral("Training tuner..."), QStringLiteral("TU2;"), 600000);
    QVERIFY(clock.elapsed() < 60000); // 600 ms in a dry run, ten minutes otherwise
    // Unlike Quit, a dry run still logs the step; only the write is left out.
    QVERIFY(w.log().contains(QStringLiteral("  Training tuner...\tTU2;")));
    w.form->Client1.Disconnect();
    QTRY_VERIFY_WITH_TIMEOUT(!w.radio.isClientConnected(), 5000);
    QVERIFY(w.radio.received().isEmpty());
}

void CommandsTest::nestedHandlerEndsTheWait_data()
{
    QTest::addColumn<bool>("setQuit");
    QTest::newRow("ForceNext") << false;
    QTest::newRow("Quit") << true;
}

void CommandsTest::nestedHandlerEndsTheWait()
{
    QFETCH(bool, setQuit);
    PaceFlags flags;
    // The timer can fire only if Delay runs the event loop while it waits. The handler then sets a
    // flag in the middle of the wait, as a key press or a close would.
    QTimer::singleShot(20, [&] {
        if (setQuit)
            flags.Quit = true;
        else
            flags.ForceNext = true;
    });
    QElapsedTimer clock;
    clock.start();
    Delay(600000, flags);
    QVERIFY(clock.elapsed() < 60000);
    // Shows that the handler ran and that Delay leaves the flag set for its caller. A Delay that
    // returned at once would pass the clock check but find both flags false here.
    QVERIFY(flags.ForceNext || flags.Quit);
}

// The close's stop line is for a carrier this copy may have keyed: another program on the
// same radio may be transmitting. A dry run keeps its direct stop line.
void CommandsTest::closingStopsOnlyWhatThisCopyKeyed_data()
{
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<QStringList>("lines"); // written before the close
    QTest::addColumn<bool>("stopLine");
    QTest::newRow("no link") << false << false << QStringList{} << false;
    QTest::newRow("connected only") << true << false << QStringList{} << false;
    QTest::newRow("only talked") << true << false << QStringList{QStringLiteral("KS;")} << false;
    // The carrier has already been ended, yet the stop line is still due: having keyed at all is
    // what counts, not whether the transmitter is on now.
    QTest::newRow("keyed and ended a carrier")
        << true << false << QStringList{QStringLiteral("TU2;"), QStringLiteral("TU0;")} << true;
    // KY makes the radio send Morse, which keys the transmitter without any TU command.
    QTest::newRow("sent Morse") << true << false << QStringList{QStringLiteral("KY DE K1ABC;")}
                                << true;
    QTest::newRow("dry run") << true << true << QStringList{} << true;
}

void CommandsTest::closingStopsOnlyWhatThisCopyKeyed()
{
    QFETCH(bool, link);
    QFETCH(bool, dryRun);
    QFETCH(QStringList, lines);
    QFETCH(bool, stopLine);
    QTemporaryDir folder;
    // Locals are destroyed in reverse order: the window goes first, then the working folder is
    // left, and last the temporary folder is removed. Keep the window declared after both.
    WorkingFolder here(folder.path());
    QVERIFY(here.entered());
    DialogRecorder dialogs;
    WindowUnderTest w;
    w.form->st.TestMode = dryRun;
    if (link) {
        QVERIFY(w.connect());
        QTRY_VERIFY_WITH_TIMEOUT(w.radio.isClientConnected(), 5000);
    }
    // Written straight through Client1, past SendMessage. The stop line expected for the keying
    // rows therefore depends on keying being noticed in what the client writes, not in
    // SendMessage.
    for (const QString &line : std::as_const(lines))
        QVERIFY(w.form->Client1.WriteLn(line, 10000));
    w.form->close();
    // Once the radio sees the link closed, it has read the bytes written before, so the comparison
    // below needs no polling.
    if (link)
        QTRY_VERIFY_WITH_TIMEOUT(!w.radio.isClientConnected(), 5000);
    QStringList expected = lines;
    if (stopLine)
        expected << QStringLiteral("TU0;LK0;");
    // There is no clear() in this test, so connecting must itself send nothing. For the keyed
    // carrier the expected bytes are TU2;, TU0; and TU0;LK0;, each followed by CR LF. An empty
    // list is handled apart, as joining it and appending CR LF would expect a lone line end.
    QCOMPARE(w.radio.received(),
             expected.isEmpty()
                 ? QByteArray()
                 : expected.join(QStringLiteral("\r\n")).append(QStringLiteral("\r\n")).toLatin1());
    QCOMPARE(w.radio.isTransmitting(), false);
    // No band was started: no reminder about the tuner's manual mode.
    QVERIFY(!dialogs.texts().contains(
        QStringLiteral("You may now put your tuner back in Manual mode.")));
}

void CommandsTest::dryRunArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("dryRun");
    QTest::newRow("test") << QStringList{QStringLiteral("quillmere"), QStringLiteral("test")}
                          << true;
    QTest::newRow("TEST") << QStringList{QStringLiteral("quillmere"), QStringLiteral("TEST")}
                          << false;
    QTest::newRow("Test") << QStringList{QStringLiteral("quillmere"), QStringLiteral("Test")}
                          << false;
    // Only the argument right after the program name is looked at, and only in lower case.
    QTest::newRow("second argument")
        << QStringList{QStringLiteral("quillmere"), QStringLiteral("-x"), QStringLiteral("test")}
        << false;
    QTest::newRow("none") << QStringList{QStringLiteral("quillmere")} << false;
}

void CommandsTest::dryRunArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, dryRun);
    QCOMPARE(TForm1::DryRunRequested(arguments), dryRun);
}

// These lists hold the arguments without the program name, unlike those for DryRunRequested.
void CommandsTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("request");
    const int run = int(CommandLineRequest::Run);
    const int refused = int(CommandLineRequest::Refused);
    QTest::newRow("none") << QStringList{} << run;
    QTest::newRow("test") << QStringList{QStringLiteral("test")} << run;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")}
                               << int(CommandLineRequest::Version);
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")}
                            << int(CommandLineRequest::Help);
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << refused;
    // DryRunRequested merely answers false for this spelling. Here it is refused, so a miswritten
    // dry run is not taken for Run.
    QTest::newRow("TEST") << QStringList{QStringLiteral("TEST")} << refused;
    QTest::newRow("empty") << QStringList{QStringLiteral("")} << refused;
    // A valid word does not excuse what follows it: more than one argument is refused, even the
    // same option twice as below.
    QTest::newRow("test and more")
        << QStringList{QStringLiteral("test"), QStringLiteral("--bogus")} << refused;
    QTest::newRow("help twice") << QStringList{QStringLiteral("--help"), QStringLiteral("--help")}
                                << refused;
}

void CommandsTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, request);
    QCOMPARE(int(ReadCommandLine(arguments)), request);
}

// Input is in nanoseconds, the result in milliseconds. For 10 s the early part is 100 + 1 ms,
// giving 9899; for 4.5 s it is 45 + 1, giving 4454; for 100 ms it is 1 + 1, giving 98. The
// remainder is meant for a further round, which is why a rest of 100 ms has a row of its own.
void CommandsTest::waitWakesEarlyOnLongRests_data()
{
    QTest::addColumn<qint64>("remainingNs");
    QTest::addColumn<int>("wakeMs");
    // Long rests wake early by 1 % and a millisecond, the most the kernel may add.
    QTest::newRow("10 s carrier") << qint64(10'000'000'000) << 10000 - 101;
    QTest::newRow("4.5 s identification") << qint64(4'500'000'000) << 4500 - 46;
    QTest::newRow("the rest after waking early") << qint64(100'000'000) << 100 - 2;
    // Short rests are waited in whole milliseconds; less than one is left to a sleep.
    QTest::newRow("20 ms") << qint64(20'000'000) << 20;
    // Rounded down, so that the timer is not asked to run past the end of the wait: 1.4 ms gives 1
    // and 0.3 ms gives 0.
    QTest::newRow("1.4 ms") << qint64(1'400'000) << 1;
    QTest::newRow("a part of a millisecond") << qint64(300'000) << 0;
    QTest::newRow("nothing left") << qint64(0) << 0;
}

void CommandsTest::waitWakesEarlyOnLongRests()
{
    QFETCH(qint64, remainingNs);
    QFETCH(int, wakeMs);
    QCOMPARE(WakeAfterMs(remainingNs), wakeMs);
}

// These tests open a window, so they need a GUI application object rather than the guiless main.
QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
