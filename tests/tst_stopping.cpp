// Every way of stopping a run, tried at every step: whatever moment Escape, the Stop button
// or a close comes, the radio ends as it began (keyer speed, TUNE LP, VOX), not
// transmitting, every carrier identified, and the window idle. Also the ways a run can be
// cut short from outside: a link that drops, a reply just before it does, a flood.

#include "app/Application.h"
#include "app/widgets/SpinEdit.h"
#include "info/About.h"
#include "info/Help.h"
#include "radio/ReplyParser.h"
#include "radio/TcpClient.h"
#include "support/GlobalWindow.h"
#include "support/TrainingRun.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QtTest>

namespace {

// One band (30 m, two stops) on a radio whose three settings all differ from the run's.
struct Stopper : Run
{
    explicit Stopper(k4sim::Options options = radioWith(20, 10, false)) : Run(options)
    {
        form()->Controls().Seconds->setText(QStringLiteral("10"));
        check({5});
    }
    // The radio ends as it began, every carrier was followed by an identification, and
    // the window is idle again.
    void verifyRadioAsItBegan()
    {
        QCOMPARE(w.radio.keyerSpeed(), 20);
        QCOMPARE(w.radio.tuneLp(), 10);
        QVERIFY(!w.radio.vox());
        QVERIFY(!w.radio.isTransmitting());
        QVERIFY(!w.radio.locked());
        QCOMPARE(w.radio.band(), 5);
        QCOMPARE(w.radio.mode(), 3);
        QCOMPARE(w.radio.frequencyHz(), 14000000);
        const QStringList lines = wire();
        const qsizetype lastCarrier = lines.lastIndexOf(QStringLiteral("TU2;"));
        if (lastCarrier >= 0)
            QVERIFY2(lines.indexOf(QStringLiteral("KY DE K1ABC;"), lastCarrier) > lastCarrier,
                     qPrintable(lines.join(QLatin1Char(' '))));
        QVERIFY(!form()->Running());
    }
};

// A drag as the desktop runs one (the headless test platform starts none): a nested loop
// whose application event filter, installed after every other, takes every key; Escape
// ends the loop.
class DragLoop : public QObject
{
public:
    void exec()
    {
        qApp->installEventFilter(this);
        m_loop.exec();
        qApp->removeEventFilter(this);
    }
    bool isRunning() const { return m_loop.isRunning(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            m_loop.quit();
        return true;
    }

private:
    QEventLoop m_loop;
};

} // namespace

class StoppingTest : public QObject
{
    Q_OBJECT
private slots:
    // Escape, and a close of the window, at every step: two functions, so that they can
    // run side by side.
    void abortByEscapeAtEveryStep_data() { addAbortPoints(false); }
    void abortByEscapeAtEveryStep() { abortAt(false); }
    void abortByClosingAtEveryStep_data() { addAbortPoints(true); }
    void abortByClosingAtEveryStep() { abortAt(true); }
    void escapeOrStopFromAnyWhere_data();
    void escapeOrStopFromAnyWhere();
    void carrierEndsOnTimeWhateverHoldsTheWindow_data();
    void carrierEndsOnTimeWhateverHoldsTheWindow();
    void escapeDuringADragAbortsAtOnce();
    void spaceAndEnterKeepTheirPlaces();
    void replyJustBeforeTheLinkCloses();
    void linkLostWhileTransmittingIsWarned();
    void linkLostDuringTheSetUpNamesWhatToSetBack_data();
    void linkLostDuringTheSetUpNamesWhatToSetBack();
    void dryRunWithoutALinkRunsToTheEnd();
    void floodKeepsMemoryBoundedAndTheAnswer_data();
    void floodKeepsMemoryBoundedAndTheAnswer();
    void floodIsLoggedShort();
    void changedCallSignDoesNotReachTheRadio();
    void disabledControlsWorkedByAnotherProgram();
    void helpLeftOpenFromARunIsModalWhenChosenAgain();

private:
    static void addAbortPoints(bool byClose);
    static void abortAt(bool byClose);
};

void StoppingTest::addAbortPoints(bool byClose)
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QStringList>("wire"); // every line up to the step's own, then the abort's

    // What the abort sends after the step's line: the stop line, the identification of a
    // carrier not yet identified, each of the band's settings the run had changed put back,
    // and, once the band was changed, where the operator was.
    const QStringList stop{QStringLiteral("TU0;LK0;")};
    const QStringList id{QStringLiteral("KY DE K1ABC;")};
    const QStringList keyer{QStringLiteral("KS020;")};
    const QStringList tuneLp{QStringLiteral("ME0069.0010;")};
    const QStringList vox{QStringLiteral("VXC0;")};
    const QStringList settings = keyer + tuneLp + vox;
    const QStringList restores =
        QStringList{QStringLiteral("TM0;")} + settings; // once the meter is on
    const QStringList where{QStringLiteral("BN05;"), QStringLiteral("MD3;"),
                            QStringLiteral("FA00014000000;")};

    struct AbortPoint
    {
        const char *text;
        int occurrence;
        const char *line; // what the step itself sends
        QStringList abort;
    };
    const QList<AbortPoint> steps = {
        {"Requesting band.", 1, "BN;", stop},
        {"Requesting mode.", 1, "MD;", stop},
        {"Requesting VFO A frequency.", 1, "FA;", stop},
        {"Setting band to 30m band.", 1, "BN04;", stop + where},
        {"Change to CW mode.", 1, "MD3;", stop + where},
        {"Requesting CW keyer speed.", 1, "KS;", stop + where},
        {"Set keyer speed to 24 WPM.", 1, "KS024;", stop + keyer + where},
        {"Requesting TUNE LP level.", 1, "ME0069;", stop + keyer + where},
        {"Setting TUNE LP level to 30 watts.", 1, "ME0069.0030;", stop + keyer + tuneLp + where},
        {"Requesting VOX setting.", 1, "VXC;", stop + keyer + tuneLp + where},
        {"Turning on VOX.", 1, "VXC1;", stop + settings + where},
        {"Turning on TX meter data.", 1, "TM1;", stop + restores + where},
        {"Changing frequency to 10.110 MHz.", 1, "FA10110;LK1;", stop + restores + where},
        {"Training tuner...", 1, "TU2;", stop + id + restores + where},
        {"End transmit.\tTU0;", 1, "TU0;", stop + id + restores + where},
        {"Sending ID.", 1, "KY DE K1ABC;", stop + restores + where},
        {"End transmit.\tLK0;", 1, "LK0;", stop + restores + where},
        {"Changing frequency to 10.130 MHz.", 1, "FA10130;LK1;", stop + restores + where},
        {"Training tuner...", 2, "TU2;", stop + id + restores + where},
        {"End transmit.\tTU0;", 2, "TU0;", stop + id + restores + where},
        {"Sending ID.", 2, "KY DE K1ABC;", stop + restores + where},
        {"End transmit.\tLK0;", 2, "LK0;", stop + restores + where},
        {"\n  \t\n", 1, "", stop + restores + where}, // the empty line after the band
        // During the restores the abort sends all of them again, from the first.
        {"Turning off TX meter data.", 1, "TM0;", stop + restores + where},
        {"Restoring keyer speed to 20 WPM.", 1, "KS020;", stop + restores + where},
        {"Restoring TUNE LP level to 10 watts.", 1, "ME0069.0010;", stop + restores + where},
        {"Restoring VOX setting to Off.", 1, "VXC0;", stop + restores + where},
        {"Restoring band to 20 m.", 1, "BN05;", stop + restores + where},
        {"Restoring mode to CW.", 1, "MD3;", stop + restores + where},
        {"Restoring VFO A to 14.000 MHz.", 1, "FA00014000000;", stop + restores + where},
        {"DONE.", 1, "", stop + restores},
    };
    QStringList sent;
    for (const AbortPoint &step : steps) {
        const QString text = QString::fromUtf8(step.text);
        sent << QString::fromUtf8(step.line);
        const QString name = QStringLiteral("%1 at %2 #%3")
                                 .arg(byClose ? QStringLiteral("close") : QStringLiteral("escape"),
                                      text.trimmed().replace(QLatin1Char('\t'), QLatin1Char(' ')))
                                 .arg(step.occurrence);
        QTest::newRow(qPrintable(name)) << text << step.occurrence << sent + step.abort;
    }
}

void StoppingTest::abortAt(bool byClose)
{
    QFETCH(QString, step);
    QFETCH(int, occurrence);
    QFETCH(QStringList, wire);

    Stopper run;
    QVERIFY(run.connectAndForget());
    bool acted = false;
    WhenLogShows(
        run.form(), step,
        [&] {
            acted = true;
            if (byClose)
                run.form()->close();
            else
                QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape);
        },
        occurrence);
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    QVERIFY(acted);

    if (!byClose) {
        QVERIFY(windowIsIdle(run.form()));
        QCOMPARE(run.w.log().count(QStringLiteral("PROCESS TERMINATED.")), 1);
    }
    // Closing ends the link itself; after an Escape we end it, so the radio has read all.
    QVERIFY(byClose ? QTest::qWaitFor([&] { return !run.w.radio.isClientConnected(); }, 60000)
                    : run.closeLinkAndSettle());
    // The abort landed in the step's pause: the log has the step before the abort's line,
    // and the radio got nothing of a later step, only what the abort sends.
    const QString log = run.w.log();
    const qsizetype abortAt = log.indexOf(QStringLiteral("PROCESS TERMINATED."));
    QVERIFY(abortAt > 0);
    QCOMPARE(log.left(abortAt).count(step), occurrence);
    QCOMPARE(run.wire(), wire);
    run.verifyRadioAsItBegan();
}

void StoppingTest::escapeOrStopFromAnyWhere_data()
{
    QTest::addColumn<QString>("where");
    for (const char *where : {"CW speed field", "Help window", "About window", "Stop button click",
                              "Stop button keyboard"})
        QTest::newRow(where) << QString::fromLatin1(where);
}

void StoppingTest::escapeOrStopFromAnyWhere()
{
    QFETCH(QString, where);

    Stopper run;
    THelpForm help(run.form());
    const GlobalWindow helpShown(HelpForm, &help);
    TAboutForm about(run.form());
    const GlobalWindow aboutShown(AboutForm, &about);
    QVERIFY(run.connectAndForget());
    QWidget *infoWindow = nullptr;
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        QVERIFY(!run.form()->Controls().StopBtn->isHidden() &&
                run.form()->Controls().StopBtn->isEnabled());
        if (where == QStringLiteral("CW speed field")) {
            run.form()->Controls().CWspeed->setFocus();
            QTest::keyClick(run.form()->Controls().CWspeed, Qt::Key_Escape);
        } else if (where == QStringLiteral("Help window") ||
                   where == QStringLiteral("About window")) {
            if (where == QStringLiteral("Help window")) {
                run.form()->Help1Click();
                infoWindow = &help;
            } else {
                run.form()->About1Click();
                infoWindow = &about;
            }
            QTest::keyClick(infoWindow, Qt::Key_Escape);
        } else if (where == QStringLiteral("Stop button click")) {
            QTest::mouseClick(run.form()->Controls().StopBtn, Qt::LeftButton);
        } else {
            run.form()->Controls().StopBtn->setFocus();
            QTest::keyClick(run.form()->Controls().StopBtn, Qt::Key_Space);
        }
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    QCOMPARE(run.w.log().count(QStringLiteral("PROCESS TERMINATED.")), 1);
    // The information window was not merely closed by the key: it stays as it was.
    if (infoWindow)
        QVERIFY(infoWindow->isVisible());
    QVERIFY(windowIsIdle(run.form()));
    QVERIFY(run.closeLinkAndSettle());
    // The carrier was stopped by the abort itself, at once.
    const QStringList wire = run.wire();
    QVERIFY(wire.contains(QStringLiteral("TU2;")));
    QCOMPARE(wire.value(wire.indexOf(QStringLiteral("TU2;")) + 1), QStringLiteral("TU0;LK0;"));
    run.verifyRadioAsItBegan();
}

void StoppingTest::carrierEndsOnTimeWhateverHoldsTheWindow_data()
{
    QTest::addColumn<QString>("hold");
    for (const char *hold : {"busy handler", "drag", "modal loop"})
        QTest::newRow(hold) << QString::fromLatin1(hold);
}

// The window's thread is held far longer than the carrier may last; the radio, by its own
// clock, still sees the carrier end within its time and the margin. A busy handler holds
// the run too, and the link ends the carrier; a loop of someone else's (a drag, a modal
// window) does not hold the run, which ends the carrier itself, on time.
void StoppingTest::carrierEndsOnTimeWhateverHoldsTheWindow()
{
    QFETCH(QString, hold);
    // 10 s at a twentieth: 500 ms, and the link's margin of a second.
    constexpr int allowedMs = 500 + 1000;
    constexpr int slackMs = 1500; // a loaded machine's scheduling, measured by the radio
    constexpr int holdMs = 3 * (allowedMs + slackMs);
    k4sim::Options options = radioWith(20, 10, false);
    options.maxCarrierMs = allowedMs + slackMs;
    Stopper run(options);
    QVERIFY(run.connectAndForget());
    TForm1 *form = run.form();
    WhenLogShows(form, QStringLiteral("Training tuner..."), [&] {
        QVERIFY(QTest::qWaitFor([&] { return run.w.radio.isTransmitting(); }, 30000));
        if (hold == QStringLiteral("busy handler")) {
            QThread::msleep(holdMs);
        } else if (hold == QStringLiteral("drag")) {
            DragLoop drag;
            // Escape ends the drag once the run is over.
            QTimer::singleShot(holdMs, form, [form] {
                QTest::keyClick(form->Controls().RichEdit1, Qt::Key_Escape);
            });
            drag.exec();
        } else {
            QDialog dialog(form);
            QTimer::singleShot(holdMs, &dialog, &QDialog::reject);
            dialog.exec();
        }
    });
    form->TuneBtnClick(form->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(form));

    QVERIFY(run.closeLinkAndSettle());
    QVERIFY2(run.w.radio.warnings().isEmpty(),
             qPrintable(run.w.radio.transcript().join(QLatin1Char('\n'))));
    const QStringList wire = run.wire();
    if (hold != QStringLiteral("busy handler")) {
        QCOMPARE(wire.value(wire.indexOf(QStringLiteral("TU2;")) + 1), QStringLiteral("TU0;"));
        QCOMPARE(run.w.log().count(QStringLiteral("TRANSMIT TIME-OUT")), 0);
        QVERIFY(windowIsIdle(form));
        run.verifyRadioAsItBegan();
        return;
    }
    QCOMPARE(wire.value(wire.indexOf(QStringLiteral("TU2;")) + 1), QStringLiteral("TU0;LK0;"));
    QCOMPARE(run.w.log().count(QStringLiteral("TRANSMIT TIME-OUT")), 1);
    // Ended like an abort: the cut carrier identified, the radio as it was, the window idle.
    QCOMPARE(wire.count(QStringLiteral("KY DE K1ABC;")), 1);
    QVERIFY(windowIsIdle(form));
    run.verifyRadioAsItBegan();
}

void StoppingTest::escapeDuringADragAbortsAtOnce()
{
    Stopper run;
    QVERIFY(run.connectAndForget());
    bool pressedInTheDrag = false;
    bool abortedAtOnce = false;
    bool dragEnded = false;
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        DragLoop drag;
        QTimer::singleShot(50, run.form(), [&] {
            pressedInTheDrag = drag.isRunning();
            QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape);
            abortedAtOnce = run.w.log().contains(QStringLiteral("PROCESS TERMINATED."));
            QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape); // now the drag's own
        });
        drag.exec();
        dragEnded = true;
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    QVERIFY(pressedInTheDrag);
    QVERIFY(abortedAtOnce);
    QVERIFY(dragEnded);
    QCOMPARE(run.w.log().count(QStringLiteral("PROCESS TERMINATED.")), 1);
    QVERIFY(run.closeLinkAndSettle());
    const QStringList wire = run.wire();
    QCOMPARE(wire.value(wire.indexOf(QStringLiteral("TU2;")) + 1), QStringLiteral("TU0;LK0;"));
    run.verifyRadioAsItBegan();
}

void StoppingTest::spaceAndEnterKeepTheirPlaces()
{
    Stopper run;
    QVERIFY(run.connectAndForget());
    // Space in the Morse speed field types nothing and skips nothing.
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        run.form()->Controls().CWspeed->setFocus();
        QTest::keyClick(run.form()->Controls().CWspeed, Qt::Key_Space);
        QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape);
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    QVERIFY(!run.w.log().contains(QStringLiteral("User advance")));

    // A focused button takes Enter, as Space.
    run.form()->Controls().CallSign->setText(QStringLiteral("K1ABC"));
    run.form()->Controls().SerialNumber->setText(QStringLiteral("127.0.0.1"));
    QVERIFY(run.closeLinkAndSettle());
    QVERIFY(run.form()->Controls().ConnectBtn->isEnabled());
    run.form()->Controls().ConnectBtn->setFocus();
    QTest::keyClick(run.form()->Controls().ConnectBtn, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(run.form()->Client1.Connected(), 10000);
}

void StoppingTest::replyJustBeforeTheLinkCloses()
{
    k4sim::Options options = radioWith(20, 10, false);
    // BN; MD; FA; BN04 MD3, then the keyer-speed query: answered, then gone
    options.closeAfterCommands = 6;
    Run run(options);
    QVERIFY(run.connectAndForget());
    run.check({5});
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    const QString log = run.w.log();
    const qsizetype reply = log.indexOf(QStringLiteral("  Reply: \tKS020; (Keyer Speed = 20 WPM)"));
    QVERIFY2(reply > 0, qPrintable(log));
    QVERIFY(reply < log.indexOf(QStringLiteral("  Disconnected.")));
    QCOMPARE(run.form()->Training().st.OldKeyerSpeed, QStringLiteral("20"));
    QCOMPARE(run.dialogs.count(kLinkLost), 1);
    QVERIFY(windowIsIdle(run.form()));
}

void StoppingTest::linkLostWhileTransmittingIsWarned()
{
    Stopper run;
    QVERIFY(run.connectAndForget());
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        QVERIFY(QTest::qWaitFor([&] { return run.w.radio.isTransmitting(); }, 30000));
        run.w.radio.dropClient();
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    QCOMPARE(run.dialogs.count(kLinkLost), 1);
    QVERIFY(run.w.log().contains(QStringLiteral("the K4 may still be sending the TUNE carrier")));
    QVERIFY(windowIsIdle(run.form()));

    // A link lost while not transmitting says nothing of the kind.
    Stopper quiet;
    QVERIFY(quiet.connectAndForget());
    WhenLogShows(quiet.form(), QStringLiteral("Change to CW mode."),
                 [&] { quiet.w.radio.dropClient(); });
    quiet.form()->TuneBtnClick(quiet.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(quiet.form()));
    QVERIFY(quiet.w.log().contains(QStringLiteral("  Disconnected.")));
    QVERIFY(!quiet.w.log().contains(QStringLiteral("TUNE carrier")));
}

void StoppingTest::linkLostDuringTheSetUpNamesWhatToSetBack_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("setBack"); // "" for no line
    const QString band = QStringLiteral("band 40 m");
    const QString mode = QStringLiteral("mode USB");
    const QString keyer = QStringLiteral("keyer speed 20 WPM");
    const QString tuneLp = QStringLiteral("TUNE LP 10 W");
    const QString vox = QStringLiteral("VOX off");
    const QString vfo = QStringLiteral("VFO A 7.150 MHz");
    auto line = [](const QStringList &items) {
        return QStringLiteral("  Set back by hand: ") + items.join(QStringLiteral(", ")) +
               QLatin1Char('.');
    };
    // A band change brings back that band's own mode and frequency: all three are named.
    QTest::newRow("band query") << "Requesting band." << QString();
    QTest::newRow("band") << "Setting band to 30m band." << line({band, mode, vfo});
    QTest::newRow("mode") << "Change to CW mode." << line({band, mode, vfo});
    QTest::newRow("keyer speed query") << "Requesting CW keyer speed." << line({band, mode, vfo});
    QTest::newRow("keyer speed") << "Set keyer speed to 24 WPM." << line({keyer, band, mode, vfo});
    QTest::newRow("TUNE LP") << "Setting TUNE LP level to 30 watts."
                             << line({keyer, tuneLp, band, mode, vfo});
    QTest::newRow("VOX") << "Turning on VOX." << line({keyer, tuneLp, vox, band, mode, vfo});
    // The stop's line locked VFO A, and the meter data was on before it.
    QTest::newRow("frequency") << "Changing frequency to 10.110 MHz."
                               << line({keyer, tuneLp, vox, band, mode, vfo,
                                        QStringLiteral("VFO A lock off"),
                                        QStringLiteral("TX meter data off")});
}

// The link drops right after a set-up line went out: one red line names exactly what the
// run changed, with the values to set back by hand, and the dialog says the link is down.
void StoppingTest::linkLostDuringTheSetUpNamesWhatToSetBack()
{
    QFETCH(QString, step);
    QFETCH(QString, setBack);
    k4sim::Options options = radioWith(20, 10, false);
    options.band = 3;
    options.mode = 2;
    options.frequencyHz = 7150000;
    Stopper run(options);
    QVERIFY(run.connectAndForget());
    WhenLogShows(run.form(), step, [&] {
        run.w.radio.dropClient();
        // Seen before the run's next line, which would count as a change of its own. The
        // window's thread waits without turning its loop, so the run's next step cannot
        // go out first however late a loaded machine lets the link's thread see the close.
        const QDeadlineTimer limit(30000);
        while (!run.form()->Client1.WasLost() && !limit.hasExpired())
            QThread::msleep(1);
        QVERIFY(run.form()->Client1.WasLost());
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    const QString log = run.w.log();
    QCOMPARE(log.count(QStringLiteral("Set back by hand")), setBack.isEmpty() ? 0 : 1);
    if (!setBack.isEmpty()) {
        QVERIFY2(log.contains(setBack + QLatin1Char('\n')), qPrintable(log));
        const QTextCursor found =
            run.form()->Controls().RichEdit1->document()->find(setBack.trimmed());
        QCOMPARE(found.charFormat().foreground().color(),
                 run.form()->LogTextColor(LogColor::Notice));
    }
    QCOMPARE(run.dialogs.count(kLinkLost), 1);
    QVERIFY(windowIsIdle(run.form()));
}

void StoppingTest::dryRunWithoutALinkRunsToTheEnd()
{
    Stopper run;
    run.form()->Training().st.TestMode = true;
    SetDelayDivisorForTests(1); // the dry run's own shortening is enough
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    QVERIFY(run.w.log().contains(QStringLiteral("DONE.")));
    QCOMPARE(run.w.log().count(QStringLiteral("Training tuner...")), 2);
    QVERIFY(!run.w.log().contains(QStringLiteral("TM1;")) &&
            !run.w.log().contains(QStringLiteral("TM0;")));
    for (const StopRecord &stop : run.form()->Training().LastReport.stops)
        QCOMPARE(stop.result, StopResult::NoReading);
    QVERIFY(run.dialogs.shown.isEmpty());
    QVERIFY(windowIsIdle(run.form()));
    QVERIFY(run.w.radio.received().isEmpty());
}

namespace {

// A peer that answers the keyer-speed query buried in unrequested output: `before` bytes
// of it ahead of the answer (whole frames, or junk without a ";" that runs into the
// answer's frame), more behind it.
class FloodingPeer : public QObject
{
public:
    explicit FloodingPeer(qsizetype before, bool bare = false)
        : m_before(bare ? QByteArray(before, 'X') : junk(before))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_socket = m_server.nextPendingConnection();
            connect(m_socket, &QTcpSocket::readyRead, this, [this] {
                if (!m_socket->readAll().contains("KS;"))
                    return;
                m_socket->write(m_before + "KS017;" + junk(1 << 20));
                m_socket->disconnectFromHost(); // once all of it is written
            });
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    // Whole frames, at least n bytes of them: a short one and one too long to be an answer.
    static QByteArray junk(qsizetype n)
    {
        QByteArray bytes;
        bytes.reserve(n + 64);
        while (bytes.size() < n)
            bytes += "FA00014074000;IF00014074000     -000000 0002000001 ;";
        return bytes;
    }
    QTcpSocket *m_socket = nullptr;

private:
    QTcpServer m_server;
    QByteArray m_before;
};

} // namespace

void StoppingTest::floodKeepsMemoryBoundedAndTheAnswer_data()
{
    QTest::addColumn<qsizetype>("before");
    QTest::addColumn<bool>("bare");
    QTest::newRow("nothing ahead") << qsizetype(0) << false;
    QTest::newRow("less than the buffer takes") << qsizetype(9000) << false;
    QTest::newRow("far more than it takes") << qsizetype(3 << 20) << false;
    QTest::newRow("far more, without a \";\"") << qsizetype(3 << 20) << true;
}

void StoppingTest::floodKeepsMemoryBoundedAndTheAnswer()
{
    QFETCH(qsizetype, before);
    QFETCH(bool, bare);
    FloodingPeer peer(before, bare);
    TcpClient client;
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = peer.port();
    int drops = 0;
    bool closed = false;
    QObject::connect(&client, &TcpClient::inputDropped, [&] { ++drops; });
    QObject::connect(&client, &TcpClient::lost, [&] { closed = true; });
    client.Connect();
    QTRY_VERIFY_WITH_TIMEOUT(client.Connected(), 10000);
    client.ExpectAnswer(QStringLiteral("KS;"));
    QVERIFY(client.WriteLn(QStringLiteral("KS;")));
    // The peer closes once it has written everything; the close is seen after the data.
    QVERIFY(QTest::qWaitFor([&] { return closed; }, 60000));
    QString pending = client.InputBufferAsString();
    QVERIFY(pending.size() <= 2 * TcpClient::MaxInput);
    QCOMPARE(AnswerFor(TakeFrames(pending), QStringLiteral("KS;")), QStringLiteral("KS017;"));
    QCOMPARE(drops, 1);
}

void StoppingTest::floodIsLoggedShort()
{
    k4sim::Options options = radioWith(20, 10, false);
    options.unsolicited = FloodingPeer::junk(200000);
    options.unsolicitedBeforeReply = true;
    Run run(options);
    QVERIFY(run.connectAndForget());
    run.form()->Training().GetRadioResponse(QStringLiteral("Requesting CW keyer speed."),
                                            QStringLiteral("KS;"), 500);
    QVERIFY(QTest::qWaitFor([&] { return !run.form()->Training().AwaitingAnswer(); }, 30000));

    QCOMPARE(run.form()->Training().st.OldKeyerSpeed, QStringLiteral("20"));
    const QStringList lines = run.w.log().split(QLatin1Char('\n'));
    for (const QString &line : lines)
        QVERIFY2(line.size() < 200, qPrintable(line.left(300)));
    QVERIFY(run.w.log().contains(QChar(0x2026) + QStringLiteral(" (Keyer Speed = 20 WPM)")));
    QCOMPARE(run.w.log().count(QStringLiteral("nobody asked for")), 1);
}

void StoppingTest::changedCallSignDoesNotReachTheRadio()
{
    Stopper run;
    QVERIFY(run.connectAndForget());
    // Another program changes the disabled field while the carrier is on.
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."),
                 [&] { run.form()->Controls().CallSign->setText(QStringLiteral("K1ABC;TU2")); });
    WhenLogShows(
        run.form(), QStringLiteral("Training tuner..."),
        [&] { run.form()->Controls().CallSign->setText(QStringLiteral("K1ABC\r\nTU2;")); }, 2);
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    QVERIFY(run.closeLinkAndSettle());
    QCOMPARE(run.wire().count(QStringLiteral("KY DE K1ABC;")), 2);
    QCOMPARE(run.wire().count(QStringLiteral("TU2;")), 2);
    run.verifyRadioAsItBegan();

    // The last guard before the wire, on its own.
    run.form()->Training().st.Quit = false;
    run.w.radio.clear();
    QVERIFY(run.connectAndForget());
    for (const QString &line : {QStringLiteral("KY DE K1ABC;TU2;"), QStringLiteral("TU0;\r\nTU2;"),
                                QStringLiteral("KS020;\nTU2;")})
        run.form()->Training().SendMessage(QStringLiteral("Sending ID."), line, 0);
    QCOMPARE(run.w.log().count(QStringLiteral("  Not sent: ")), 3);
    QVERIFY(run.closeLinkAndSettle());
    QVERIFY(run.wire().isEmpty());
}

// Through the accessibility interface another program can set a disabled field's text,
// enable a button and press it, or toggle a disabled band box: during a carrier none of it
// reaches the link or the run.
void StoppingTest::disabledControlsWorkedByAnotherProgram()
{
    Stopper run;
    QVERIFY(run.connectAndForget());
    TForm1 *form = run.form();
    WhenLogShows(form, QStringLiteral("Training tuner..."), [&] {
        form->Controls().SerialNumber->setText(QStringLiteral("127.0.0.2"));
        form->Controls().ConnectBtn->setEnabled(true);
        QTest::mouseClick(form->Controls().ConnectBtn, Qt::LeftButton);
        form->SerialNumberExit();
        QChar enter(13);
        form->SerialNumberKeyPress(enter);
        form->Controls().CallSign->setText(QStringLiteral("K9XYZ"));
        form->CallSignExit();
        form->CheckBox(3)->setChecked(true); // 60 m
        form->Controls().SaveLog1->trigger();
    });
    form->TuneBtnClick(form->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(form));

    QVERIFY(run.w.log().contains(QStringLiteral("DONE.")));
    QVERIFY(!run.w.log().contains(QStringLiteral("Disconnected.")));
    QVERIFY(!run.w.log().contains(QStringLiteral("60m")));
    QCOMPARE(run.w.radio.clientCount(), 1);
    QVERIFY(run.dialogs.shown.size() <= 3); // the safety questions alone
    QVERIFY(run.w.radio.isClientConnected());
    // Once the run is over, the changed field is taken as typed: leaving it drops the link.
    form->SerialNumberExit();
    QVERIFY(run.w.log().contains(QStringLiteral("Disconnected.")));
    QVERIFY(form->Controls().ConnectBtn->isEnabled());
    QCOMPARE(run.wire().count(QStringLiteral("TU2;")), 2);
    QCOMPARE(run.wire().count(QStringLiteral("KY DE K1ABC;")), 2);
    run.verifyRadioAsItBegan();
}

void StoppingTest::helpLeftOpenFromARunIsModalWhenChosenAgain()
{
    Run run(radioWith(24, 30, true));
    THelpForm help(run.form());
    const GlobalWindow helpShown(HelpForm, &help);
    QVERIFY(run.connectAndForget());
    run.check({5});
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."),
                 [&] { run.form()->Help1Click(); });
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."),
                 [&] { QTest::keyClick(run.form()->Controls().RichEdit1, Qt::Key_Escape); });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));
    QVERIFY(help.isVisible()); // left open, modeless

    bool modal = false;
    QTimer::singleShot(0, &help, [&] {
        modal = QApplication::activeModalWidget() == &help;
        help.accept();
    });
    run.form()->Help1Click();
    QVERIFY(modal);
}

// The program's own application object: it decides which loop sees a key first.
int main(int argc, char *argv[])
{
    QuillmereApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    StoppingTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_stopping.moc"
