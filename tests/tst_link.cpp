// The radio link on its own: connecting and closing without blocking, over IPv4 and IPv6,
// the stop line a keyed link owes the radio when it closes or the program crashes.

#include "radio/LinkWorker.h"
#include "radio/TcpClient.h"

#include "SimulatorThread.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

const QString kCarrier = QStringLiteral("TU2;");

k4sim::Options radioOn(const QHostAddress &address)
{
    k4sim::Options options;
    options.address = address;
    options.port = 0;
    return options;
}

// A port on `address` nobody listens on: free a moment ago.
quint16 closedPort(const QHostAddress &address)
{
    QTcpServer probe;
    if (!probe.listen(address, 0))
        return 0;
    return probe.serverPort();
}

bool connectTo(TcpClient &client, const QString &host, quint16 port)
{
    client.Host = host;
    client.Port = port;
    client.Connect();
    return QTest::qWaitFor([&] { return !client.Connecting(); }, 10000) && client.Connected();
}

// The child of crashKeepsNoCarrier: connects, writes `line`, waits until the link has it
// out, then dies the way `how` says.
int crashingChild(const QString &how, const QString &line, quint16 port)
{
    TcpClient client;
    if (!connectTo(client, QStringLiteral("127.0.0.1"), port))
        return 10;
    QSignalSpy keyed(&client, &TcpClient::keyedChanged);
    client.ExpectAnswer(line);
    client.WriteLn(line, 60000);
    // Keyed: the link has written the line; a query: its answer is here.
    const bool out =
        QTest::qWaitFor([&] { return !keyed.isEmpty() || !client.InputBufferIsEmpty(); }, 10000);
    if (!out)
        return 11;
    if (how == QStringLiteral("abort"))
        std::abort();
    std::raise(SIGSEGV);
    return 12;
}

} // namespace

class LinkTest : public QObject
{
    Q_OBJECT
private slots:
    void connectEndsInASignal_data();
    void connectEndsInASignal();
    void ipv6Loopback();
    void nextAddressAfterARefusal();
    void closingStopsAKeyedRadioFirst_data();
    void closingStopsAKeyedRadioFirst();
    void crashKeepsNoCarrier_data();
    void crashKeepsNoCarrier();
};

// Connect returns at once; the lookup and the connect end in one signal, whatever the result.
void LinkTest::connectEndsInASignal_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<TcpClient::Failure>("failure");
    QTest::addColumn<QString>("error");
    QTest::newRow("up") << "127.0.0.1" << true << TcpClient::Failure::None << "";
    QTest::newRow("name up") << "localhost" << true << TcpClient::Failure::None << "";
    QTest::newRow("refused") << "127.0.0.1" << false << TcpClient::Failure::Refused
                             << "connection refused";
    QTest::newRow("name not found")
        << "no-such-radio.invalid" << true << TcpClient::Failure::HostNotFound << "host not found";
}

void LinkTest::connectEndsInASignal()
{
    QFETCH(QString, host);
    QFETCH(bool, listening);
    QFETCH(TcpClient::Failure, failure);
    QFETCH(QString, error);
    k4sim::SimulatorThread radio(radioOn(QHostAddress::LocalHost));
    QVERIFY(radio.start());
    TcpClient client;
    client.Host = host;
    client.Port = listening ? radio.port() : closedPort(QHostAddress::LocalHost);
    QSignalSpy connected(&client, &TcpClient::connected);
    QSignalSpy failed(&client, &TcpClient::connectFailed);
    client.Connect();
    QVERIFY(client.Connecting());
    QVERIFY(!client.Connected());
    QTRY_VERIFY_WITH_TIMEOUT(!client.Connecting(), 10000);
    QCOMPARE(connected.size(), error.isEmpty() ? 1 : 0);
    QCOMPARE(failed.size(), error.isEmpty() ? 0 : 1);
    QCOMPARE(client.Connected(), error.isEmpty());
    QCOMPARE(client.LastFailure(), failure);
    if (!error.isEmpty())
        QCOMPARE(failed.first().first().toString(), error);
    QCOMPARE(client.LastError(), error);
}

void LinkTest::ipv6Loopback()
{
    k4sim::SimulatorThread radio(radioOn(QHostAddress::LocalHostIPv6));
    if (!radio.start())
        QSKIP(qPrintable(QStringLiteral("no IPv6 loopback here: ") + radio.errorString()));
    TcpClient client;
    QVERIFY(connectTo(client, QStringLiteral("::1"), radio.port()));
    QVERIFY(client.WriteLn(QStringLiteral("KS;")));
    QTRY_COMPARE_WITH_TIMEOUT(radio.commands(), QStringList{QStringLiteral("KS;")}, 5000);

    TcpClient refused;
    QVERIFY(!connectTo(refused, QStringLiteral("::1"), closedPort(QHostAddress::LocalHostIPv6)));
    QCOMPARE(refused.LastError(), QStringLiteral("connection refused"));
}

// A name the resolver gives several addresses for: each is tried until one answers, and
// when none does, each one's reason is told.
void LinkTest::nextAddressAfterARefusal()
{
    k4sim::SimulatorThread radio(radioOn(QHostAddress::LocalHostIPv6));
    if (!radio.start())
        QSKIP(qPrintable(QStringLiteral("no IPv6 loopback here: ") + radio.errorString()));
    QTcpServer ipv4;
    if (ipv4.listen(QHostAddress::LocalHost, radio.port()))
        ipv4.close(); // now refused there
    else
        QSKIP("the radio's port is taken on IPv4");
    const QList<QHostAddress> both{QHostAddress(QHostAddress::LocalHost),
                                   QHostAddress(QHostAddress::LocalHostIPv6)};

    LinkWorker worker;
    QSignalSpy opened(&worker, &LinkWorker::opened);
    QSignalSpy failed(&worker, &LinkWorker::openFailed);
    worker.OpenAddresses(1, both, radio.port(), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 10000);
    QVERIFY(failed.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(radio.isClientConnected(), 5000);
    worker.Close();

    worker.OpenAddresses(2, both, closedPort(QHostAddress::LocalHostIPv6), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(failed.first().at(0).toULongLong(), quint64(2));
    QCOMPARE(failed.first().at(2).toString(),
             QStringLiteral("connection refused at 127.0.0.1; connection refused at ::1"));
}

// However the link is closed (the program closing it, or ending), a radio it keyed gets the
// stop line first; one it did not key, or whose carrier already ended, gets nothing more.
void LinkTest::closingStopsAKeyedRadioFirst_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("destroy");
    QTest::addColumn<QStringList>("wire");
    const QStringList stop{QStringLiteral("TU0;"), QStringLiteral("LK0;")};
    for (const bool destroy : {false, true}) {
        const char *how = destroy ? "ends" : "closes";
        QTest::addRow("carrier on, the link %s", how)
            << QStringList{kCarrier} << destroy << QStringList{kCarrier} + stop;
        QTest::addRow("carrier ended, the link %s", how)
            << QStringList{kCarrier, QStringLiteral("TU0;")} << destroy
            << QStringList{kCarrier, QStringLiteral("TU0;")};
        QTest::addRow("talked only, the link %s", how)
            << QStringList{QStringLiteral("KS;")} << destroy << QStringList{QStringLiteral("KS;")};
    }
}

void LinkTest::closingStopsAKeyedRadioFirst()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, destroy);
    QFETCH(QStringList, wire);
    k4sim::SimulatorThread radio(radioOn(QHostAddress::LocalHost));
    QVERIFY(radio.start());
    auto client = std::make_unique<TcpClient>();
    QVERIFY(connectTo(*client, QStringLiteral("127.0.0.1"), radio.port()));
    QSignalSpy keyed(client.get(), &TcpClient::keyedChanged);
    for (const QString &line : std::as_const(lines))
        QVERIFY(client->WriteLn(line, 60000));
    QTRY_COMPARE_WITH_TIMEOUT(radio.commands().size(), lines.size(), 5000);
    const bool carrierOn = radio.isTransmitting();

    if (destroy) {
        client.reset();
    } else {
        client->Disconnect();
        // Returns at once: the link is closed for its user, the radio hears it soon after.
        QVERIFY(!client->Connected());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!radio.isClientConnected(), 5000);
    QCOMPARE(radio.commands(), wire);
    QVERIFY(!radio.isTransmitting());
    if (!destroy) {
        // Published as it happened: on at the carrier, off at its end or at the close. The
        // change comes through this thread's queue, which may turn after the radio saw the
        // close.
        const auto changes = [&keyed] {
            QList<bool> seen;
            for (const QList<QVariant> &change : std::as_const(keyed))
                seen << change.first().toBool();
            return seen;
        };
        QTRY_COMPARE_WITH_TIMEOUT(
            changes(), lines.contains(kCarrier) ? (QList<bool>{true, false}) : QList<bool>{}, 5000);
    }
    QVERIFY(carrierOn == (wire.size() > lines.size()));
}

// A crash of a copy that keyed the radio ends the carrier on the way down; one that only
// talked to the radio leaves it alone.
void LinkTest::crashKeepsNoCarrier_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("stopLine");
    QTest::newRow("abort while keyed") << "abort" << kCarrier << true;
    QTest::newRow("abort after a query") << "abort"
                                         << "KS;" << false;
#ifndef Q_OS_WIN
    QTest::newRow("segmentation fault while keyed") << "segv" << kCarrier << true;
#endif
}

void LinkTest::crashKeepsNoCarrier()
{
    QFETCH(QString, how);
    QFETCH(QString, line);
    QFETCH(bool, stopLine);
    k4sim::SimulatorThread radio(radioOn(QHostAddress::LocalHost));
    QVERIFY(radio.start());
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--crash"), how, line, QString::number(radio.port())});
    QVERIFY(child.waitForFinished(60000));
    // Windows' C runtime ends an abort() with exit code 3 rather than as a crash.
    QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() == 3,
             qPrintable(QString::number(child.exitCode())));
    QTRY_VERIFY_WITH_TIMEOUT(!radio.isClientConnected(), 5000);
    QStringList wire{line};
    if (stopLine)
        wire << QStringLiteral("TU0;") << QStringLiteral("LK0;");
    QCOMPARE(radio.commands(), wire);
    QCOMPARE(radio.isTransmitting(), false);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--crash") == 0)
        return crashingChild(QString::fromLatin1(argv[2]), QString::fromLatin1(argv[3]),
                             quint16(QString::fromLatin1(argv[4]).toUInt()));
    LinkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_link.moc"
