// The Windows ways of ending the program, delivered as the system delivers them: the end of
// the session as a window message that must not be answered before the close sequence is
// over, Ctrl+C in the console on a thread of the system's. The two Win32 leaves are
// stand-ins (tests/fakes); everything above them is the program's own code.

#include "app/platform/WindowsTermination.h"
#include "app/widgets/SpinEdit.h"
#include "fakes/FakeWindowsEvents.h"
#include "support/TrainingRun.h"
#include "support/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The program's window, shown in a scratch folder (showing reads and writes the settings
// file) and wired to the termination requests as the program wires them.
struct ShownWindow : Run
{
    ShownWindow()
    {
        // The previous case's termination refused dialogs for good; the disclaimer must show.
        AllowDialogsForTests();
        QObject::connect(&termination, &WindowsTermination::terminationRequested, form(),
                         &TForm1::TerminationRequested);
        form()->show();
    }
    QByteArray settingsFile() const
    {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("Quillmere.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    WorkingFolder here{folder.path()};
    WindowsTermination termination;
};

} // namespace

class WindowsTerminationTest : public QObject
{
    Q_OBJECT
private slots:
    void sessionEndDuringTuneClosesBeforeAnswering();
    void consoleControlClosesFromTheUserInterfaceThread();
};

void WindowsTerminationTest::sessionEndDuringTuneClosesBeforeAnswering()
{
    ShownWindow run;
    QVERIFY(run.connectAndForget());
    run.form()->Controls().Watts->setText(QStringLiteral("25"));
    run.check({5});

    bool closedBeforeAnswer = false;
    QByteArray savedBeforeAnswer;
    WhenLogShows(run.form(), QStringLiteral("Training tuner..."), [&] {
        QVERIFY(!run.termination.nativeEventFilter("windows_generic_MSG", SessionEndMessage(),
                                                   nullptr));
        closedBeforeAnswer = run.form()->Terminated() && !run.form()->isVisible();
        savedBeforeAnswer = run.settingsFile();
    });
    run.form()->TuneBtnClick(run.form()->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(run.form()));

    QVERIFY(closedBeforeAnswer);
    QVERIFY(savedBeforeAnswer.startsWith("K1ABC\r\n127.0.0.1\r\n25\r\n"));
    // Carrier off, identified, and the radio's settings back as they were.
    QVERIFY(QTest::qWaitFor([&] { return !run.w.radio.isClientConnected(); }, 60000));
    const QStringList wire = run.wire();
    const qsizetype carrier = wire.lastIndexOf(QStringLiteral("TU2;"));
    QVERIFY(carrier >= 0);
    QCOMPARE(wire.value(carrier + 1), QStringLiteral("TU0;LK0;"));
    QVERIFY(wire.indexOf(QStringLiteral("KY DE K1ABC;"), carrier) > carrier);
    QVERIFY(!run.w.radio.isTransmitting());
    QCOMPARE(run.w.radio.keyerSpeed(), 20);
    QCOMPARE(run.w.radio.tuneLp(), 10);
    QVERIFY(!run.w.radio.vox());
}

void WindowsTerminationTest::consoleControlClosesFromTheUserInterfaceThread()
{
    ShownWindow window;
    QVERIFY(window.termination.isInstalled());
    QVERIFY(!window.form()->Terminated());
    window.form()->Controls().Watts->setText(QStringLiteral("25"));
    RaiseConsoleControl();
    // Nothing was touched on the system's thread: the close waits for the event loop.
    QVERIFY(window.form()->isVisible());
    QTRY_VERIFY(!window.form()->isVisible());
    // Closed the normal way, which writes the settings file.
    QVERIFY(window.form()->Terminated());
    QVERIFY(window.settingsFile().startsWith("K1ABC\r\n\r\n25\r\n"));
}

QTEST_MAIN(WindowsTerminationTest)
#include "tst_windowstermination.moc"
