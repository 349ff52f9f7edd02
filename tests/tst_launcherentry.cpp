/*
 * Starts a private dbus-daemon, publishes progress through LauncherEntryProgress on one connection
 * and checks the Update signals that arrive on another. initTestCase must bring up the daemon and
 * the listening connection before the publishing test runs, and cleanupTestCase takes them down.
 * Signals collect in the Listener's list, and nextUpdate hands them out in order through a cursor
 * that is never reset, so a signal one check leaves unread is what the next check gets. The other
 * tests cover publishing with no bus to reach and the backend the build chose.
 */
#include "app/platform/LauncherEntryProgress.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// Collects the launcher-entry signals that reach the test's own connection.
class Listener : public QObject
{
    Q_OBJECT
public:
    QList<QDBusMessage> received;
public slots:
    void onUpdate(const QDBusMessage &message)
    {
        // Stored before arrived() is emitted, so whoever the signal wakes finds the message
        // already in the list.
        received.append(message);
        emit arrived();
    }
signals:
    void arrived();
};

class TestLauncherEntry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void publishesProgress();
    void withoutBusDoesNothing();
    void chosenForThisDesktop();

private:
    // Waits for the next signal not yet looked at and returns its application id and properties.
    bool nextUpdate(QString &app, QVariantMap &properties);

    QProcess m_daemon;
    QString m_address;
    Listener m_listener;
    QSignalSpy *m_spy = nullptr;
    // Index in m_listener.received of the first message nextUpdate has not returned yet.
    qsizetype m_consumed = 0;
};

void TestLauncherEntry::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");

    // The address goes to standard output, where QProcess can read it, and --nofork keeps the
    // daemon as this very child, so that kill() in cleanupTestCase reaches it.
    m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--print-address=1"),
                            QStringLiteral("--nofork")});
    QVERIFY(m_daemon.waitForStarted());
    // Output may come in pieces; reading before a whole line is there could cut the address short.
    while (!m_daemon.canReadLine())
        QVERIFY2(m_daemon.waitForReadyRead(10000), "dbus-daemon printed no address");
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());

    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("test"));
    QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
    // The empty service name accepts the signal from any sender, as the sending connection does
    // not exist yet.
    QVERIFY(bus.connect(QString(), LauncherEntryProgress::objectPath(),
                        QStringLiteral("com.canonical.Unity.LauncherEntry"),
                        QStringLiteral("Update"), &m_listener, SLOT(onUpdate(QDBusMessage))));
    m_spy = new QSignalSpy(&m_listener, &Listener::arrived);
}

void TestLauncherEntry::cleanupTestCase()
{
    // Still null if initTestCase stopped early, which delete accepts.
    delete m_spy;
    m_spy = nullptr;
    QDBusConnection::disconnectFromBus(QStringLiteral("test"));
    QDBusConnection::disconnectFromBus(QStringLiteral("sender"));
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

bool TestLauncherEntry::nextUpdate(QString &app, QVariantMap &properties)
{
    // Waits only when nothing is unread: if three signals arrived during one wait, the next two
    // calls return at once.
    if (m_listener.received.size() <= m_consumed && !m_spy->wait(10000))
        return false;
    const QDBusMessage message = m_listener.received.at(m_consumed++);
    const QList<QVariant> args = message.arguments();
    if (message.signature() != QLatin1String("sa{sv}") || args.size() != 2)
        return false;
    app = args.at(0).toString();
    // A nested a{sv} arrives as a QDBusArgument, which has to be unpacked into a map here.
    properties = qdbus_cast<QVariantMap>(args.at(1));
    return true;
}

void TestLauncherEntry::publishesProgress()
{
    // A second connection, so the signal really crosses the bus.
    QDBusConnection sender = QDBusConnection::connectToBus(m_address, QStringLiteral("sender"));
    QVERIFY(sender.isConnected());
    LauncherEntryProgress progress(sender);

    struct Expected
    {
        double progress;
        bool visible;
    };
    progress.setMaximum(8);
    progress.setValue(3);
    progress.setValue(0);
    // One signal for each call above: 0 of 8 is hidden, 3 of 8 is 0.375 and shown, back to 0 is
    // hidden again.
    const QList<Expected> expected = {{0.0, false}, {0.375, true}, {0.0, false}};

    for (const Expected &e : expected) {
        QString app;
        QVariantMap properties;
        QVERIFY(nextUpdate(app, properties));
        // Spelled out: a changed id orphans the launchers operators have pinned.
        QCOMPARE(app, QStringLiteral("application://org.example.quillmere.desktop"));
        QCOMPARE(properties.value(QStringLiteral("progress")).metaType(),
                 QMetaType::fromType<double>());
        QCOMPARE(properties.value(QStringLiteral("progress")).toDouble(), e.progress);
        QCOMPARE(properties.value(QStringLiteral("progress-visible")).metaType(),
                 QMetaType::fromType<bool>());
        QCOMPARE(properties.value(QStringLiteral("progress-visible")).toBool(), e.visible);
    }

    LauncherEntryProgress other(sender, QStringLiteral("other.desktop"));
    // A maximum of zero must still publish a plain 0.0, not the result of dividing by zero. A
    // surplus signal from the first publisher would be read here and fail on the id.
    other.setMaximum(0);
    QString app;
    QVariantMap properties;
    QVERIFY(nextUpdate(app, properties));
    QCOMPARE(app, QStringLiteral("application://other.desktop"));
    QCOMPARE(properties.value(QStringLiteral("progress")).toDouble(), 0.0);
    QCOMPARE(properties.value(QStringLiteral("progress-visible")).toBool(), false);
}

void TestLauncherEntry::withoutBusDoesNothing()
{
    // Any warning logged from here on fails this test, so doing nothing also means staying quiet.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // A connection to nowhere, and the session bus, which CTest turns off.
    QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/quillmere-bus"), QStringLiteral("nowhere"));
    QVERIFY(!nowhere.isConnected());
    {
        // The inner scope destroys the publisher before its connection is dropped by name.
        LauncherEntryProgress progress(nowhere);
        progress.setMaximum(8);
        progress.setValue(3);
        QCOMPARE(progress.value(), 3);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));

    // With a session bus within reach, as in a run by hand on a desktop, this part is skipped.
    if (!QDBusConnection::sessionBus().isConnected()) {
        LauncherEntryProgress progress;
        progress.setMaximum(8);
        progress.setValue(5);
        QCOMPARE(progress.value(), 5);
    }
}

// The program picks its backend at build time: a build that lost the launcher entry would
// show no progress at all, and nothing else would notice.
void TestLauncherEntry::chosenForThisDesktop()
{
    const std::unique_ptr<TaskbarProgress> progress = CreateTaskbarProgress(nullptr);
    // The cast gives null for another backend and for a null pointer alike, so both fail.
    QVERIFY(dynamic_cast<LauncherEntryProgress *>(progress.get()));
}

QTEST_GUILESS_MAIN(TestLauncherEntry)
#include "tst_launcherentry.moc"
