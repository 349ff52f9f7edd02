// The radio's side does not depend on the display. The program runs in a child process (this
// same binary) on an X server of the test's own; the X server is killed under it during a
// run, and the radio must still get what Escape would have sent: the carrier off, the
// identification and every setting put back, before the process is gone.

#include "app/Application.h"
#include "app/mainwindow/Unit1.h"
#include "training/Delay.h"

#include "SimulatorThread.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const QByteArray kSettings = "N0CALL\n127.0.0.1\n30\n10\n24\n";

// The child: the program itself on the X server named in DISPLAY, clicked through to a run
// on band 5. At the run's carrier it says so on stderr; for a logout it then signals itself,
// as the session manager does before the display goes.
int runChild(const QString &scenario, quint16 port)
{
    // Pauses long enough that the X server is killed well within the stop's identification.
    SetDelayDivisorForTests(2);
    // The driver exists from before the start-up warning; the window, once it is made.
    QPointer<TForm1> window;
    StartHooks hooks;
    hooks.beforeDisclaimer = [&window, scenario] {
        auto *driver = new QTimer(qApp);
        QObject::connect(driver, &QTimer::timeout, qApp, [&window, driver, scenario] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                for (QAbstractButton *button : box->buttons()) {
                    if (button->text() == QStringLiteral("&Yes"))
                        button->click();
                }
                return;
            }
            if (!window)
                return;
            TForm1 &form = *window;
            const QString log = form.Controls().RichEdit1->toPlainText();
            if (!form.Running() && log.contains(QStringLiteral("Connected.")) &&
                !form.CheckBox(5)->isChecked()) {
                form.CheckBox(5)->setChecked(true);
                QTimer::singleShot(0, form.Controls().TuneBtn, &QPushButton::click);
            }
            if (log.contains(QStringLiteral("Training tuner..."))) {
                driver->stop();
                std::fprintf(stderr, "at the carrier\n");
                if (scenario == QStringLiteral("logout"))
                    std::raise(SIGTERM);
            }
        });
        driver->start(10);
    };
    hooks.beforeShow = [&window, port](TForm1 &form) {
        form.Client1.Port = port;
        window = &form;
    };
    return RunQuillmere(hooks);
}

// An X server of this test's own, on a display it picks; empty when none could start.
QString startXServer(QProcess &server)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        return {};
    server.start(program,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    if (!server.waitForStarted(10000))
        return {};
    QByteArray display;
    while (!display.endsWith('\n') && server.waitForReadyRead(10000))
        display += server.readAllStandardOutput();
    display = display.trimmed();
    return display.isEmpty() ? QString() : QLatin1Char(':') + QString::fromLatin1(display);
}

} // namespace

class DisplayLossTest : public QObject
{
    Q_OBJECT
private slots:
    void runEndsWhenTheDisplayGoes_data();
    void runEndsWhenTheDisplayGoes();
};

void DisplayLossTest::runEndsWhenTheDisplayGoes_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("killAfter"); // the command on the wire after which X goes
    // The X server dies during the carrier: nothing has begun the stop yet.
    QTest::newRow("X server lost at the carrier") << "carrier"
                                                  << "TU2;";
    // A logout: the termination signal begins the stop, the display goes during it.
    QTest::newRow("logout") << "logout"
                            << "KY DE N0CALL;";
}

void DisplayLossTest::runEndsWhenTheDisplayGoes()
{
    QFETCH(QString, scenario);
    QFETCH(QString, killAfter);

    QProcess xServer;
    const QString display = startXServer(xServer);
    if (display.isEmpty())
        QSKIP("no X server (Xvfb) to run the program on");

    k4sim::Options options;
    options.port = 0;
    options.keyerSpeed = 20;
    options.tuneLp = 10;
    options.mode = 2;
    k4sim::SimulatorThread radio(options);
    QVERIFY(radio.start());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile settings(dir.filePath(QStringLiteral("Quillmere.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(kSettings);
    settings.close();

    QProcess child;
    child.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    // The process ends in exit() with its window and link still allocated, as intended.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), scenario, QString::number(radio.port())});
    QVERIFY(child.waitForStarted());

    const auto sent = [&] {
        const QStringList commands = radio.commands();
        const qsizetype carrier = commands.indexOf(QStringLiteral("TU2;"));
        return carrier >= 0 && commands.indexOf(killAfter, carrier) >= 0;
    };
    const bool reached = QTest::qWaitFor([&] { return sent() || !child.processId(); }, 60000);
    xServer.kill();
    xServer.waitForFinished();
    const bool ended = child.waitForFinished(30000);
    const QByteArray errors = child.readAllStandardError();
    if (!ended)
        child.kill();
    QVERIFY2(reached && ended, errors.constData());
    // The display's going ended the program, not the run's end or a crash.
    QVERIFY2(errors.contains("The X11 connection broke"), errors.constData());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);

    // Everything a stop by Escape sends, in its order, and the radio as it was.
    const QStringList commands = radio.commands();
    const qsizetype carrier = commands.indexOf(QStringLiteral("TU2;"));
    QCOMPARE(commands.mid(carrier),
             (QStringList{QStringLiteral("TU2;"), QStringLiteral("TU0;"), QStringLiteral("LK0;"),
                          QStringLiteral("KY DE N0CALL;"), QStringLiteral("TM0;"),
                          QStringLiteral("KS020;"), QStringLiteral("ME0069.0010;"),
                          QStringLiteral("VXC0;"), QStringLiteral("BN05;"), QStringLiteral("MD2;"),
                          QStringLiteral("FA00014000000;")}));
    QVERIFY(!radio.isTransmitting());
    QCOMPARE(radio.keyerSpeed(), 20);
    QCOMPARE(radio.tuneLp(), 10);
    QVERIFY(!radio.vox());
    QCOMPARE(radio.band(), 5);
    QCOMPARE(radio.mode(), 2);
    QCOMPARE(radio.frequencyHz(), 14000000);
}

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        QuillmereApplication app(argc, argv);
        return runChild(QString::fromLatin1(argv[2]), quint16(std::atoi(argv[3])));
    }
    QCoreApplication app(argc, argv);
    DisplayLossTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_displayloss.moc"
