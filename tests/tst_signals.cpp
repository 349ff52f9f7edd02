// A termination signal (Ctrl+C, a logout, a process manager) ends the program in every
// state without waiting for anyone: the open dialog is closed as if cancelled, a run ends
// as Escape ends it, the settings file is written only if it was read, and the process
// exits. Each case runs the real program, with its real dialogs and event loops, in a
// child process (this same binary) that a script clicks through until it signals itself.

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
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

const QByteArray kSettings = "N0CALL\r\n127.0.0.1\r\n30\r\n10\r\n24\r\n";

// The child: the program itself, driven like an operator would, until `scenario`'s moment.
int runChild(const QString &scenario, quint16 port)
{
    SetDelayDivisorForTests(10);
    // The driver exists from before the start-up warning; the window, once it is made.
    QPointer<TForm1> window;
    StartHooks hooks;
    hooks.beforeDisclaimer = [&window, scenario] {
        auto *driver = new QTimer(qApp);
        auto signalNow = [driver](const char *where) {
            driver->stop();
            std::fprintf(stderr, "signalling at %s\n", where);
            ::kill(::getpid(), SIGTERM);
        };
        QObject::connect(driver, &QTimer::timeout, qApp, [&window, scenario, signalNow] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box) {
                if (box->text().startsWith(QStringLiteral("This software")) &&
                    scenario == QStringLiteral("disclaimer"))
                    return signalNow("disclaimer");
                if (box->text().contains(QStringLiteral("Is your amplifier")) &&
                    scenario == QStringLiteral("question"))
                    return signalNow("question");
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
            if (scenario == QStringLiteral("carrier") &&
                log.contains(QStringLiteral("Training tuner...")))
                signalNow("carrier");
        });
        driver->start(10);
    };
    hooks.beforeShow = [&window, port](TForm1 &form) {
        form.Client1.Port = port;
        window = &form;
    };
    return RunQuillmere(hooks);
}

} // namespace

class SignalsTest : public QObject
{
    Q_OBJECT
private slots:
    void signalEndsTheProgram_data();
    void signalEndsTheProgram();
};

void SignalsTest::signalEndsTheProgram_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("settingsRead");
    QTest::newRow("during the disclaimer") << "disclaimer" << false;
    QTest::newRow("during a safety question") << "question" << true;
    QTest::newRow("during a carrier") << "carrier" << true;
}

void SignalsTest::signalEndsTheProgram()
{
    QFETCH(QString, scenario);
    QFETCH(bool, settingsRead);

    k4sim::Options options;
    options.port = 0;
    options.keyerSpeed = 20;
    options.tuneLp = 10;
    options.mode = 2;
    k4sim::SimulatorThread radio(options);
    QVERIFY(radio.start());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Same values, other line ends: a rewrite of the file shows.
    QFile settings(dir.filePath(QStringLiteral("Quillmere.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(QByteArray(kSettings).replace("\r\n", "\n"));
    settings.close();

    QProcess child;
    child.setWorkingDirectory(dir.path());
    // The program remembers its window placement in the user's settings: not the tester's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    // Nor the tester's own copy of the program, which would refuse it.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), scenario, QString::number(radio.port())});
    QVERIFY(child.waitForStarted());
    const bool ended = child.waitForFinished(120000);
    const QByteArray errors = child.readAllStandardError();
    if (!ended)
        child.kill();
    QVERIFY2(ended, errors.constData());
    QVERIFY2(errors.contains("signalling at " + scenario.toLatin1()), errors.constData());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll().contains("\r\n"), settingsRead);

    QVERIFY(!radio.isTransmitting());
    QCOMPARE(radio.keyerSpeed(), 20);
    QCOMPARE(radio.tuneLp(), 10);
    QVERIFY(!radio.vox());
    // Where the operator was: band, mode and VFO A put back too.
    QCOMPARE(radio.band(), 5);
    QCOMPARE(radio.mode(), 2);
    QCOMPARE(radio.frequencyHz(), 14000000);
    const QStringList commands = radio.commands();
    if (scenario == QStringLiteral("carrier")) {
        const qsizetype carrier = commands.indexOf(QStringLiteral("TU2;"));
        QVERIFY(carrier > 0);
        QCOMPARE(commands.value(carrier + 1), QStringLiteral("TU0;"));
        QCOMPARE(commands.value(carrier + 2), QStringLiteral("LK0;"));
        // The cut carrier is identified.
        QVERIFY(commands.mid(carrier).contains(QStringLiteral("KY DE N0CALL;")));
    } else {
        // Nothing of a run went out, and nothing keyed: the close has nothing to stop.
        QVERIFY(commands.isEmpty());
    }
}

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        QuillmereApplication app(argc, argv);
        return runChild(QString::fromLatin1(argv[2]), quint16(std::atoi(argv[3])));
    }
    QApplication app(argc, argv);
    SignalsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_signals.moc"
