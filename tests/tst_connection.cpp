// Connecting to the radio by serial number or address, and what the window shows of it.

#include "app/Shape.h"
#include "radio/HostName.h"
#include "support/Fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

namespace {
const QString kConnectFailed =
    QStringLiteral("Unable to connect via telnet to K4.  Please ensure the serial number is "
                   "correct, the K4 is on, and it's connected to the Internet.  Then try again.");

bool allBandBoxesEnabled(TForm1 *form, bool enabled)
{
    for (int n = 1; n <= 11; ++n) {
        if (form->CheckBox(n)->isEnabled() != enabled)
            return false;
    }
    return true;
}
} // namespace

class ConnectionTest : public QObject
{
    Q_OBJECT
private slots:
    void hostNames_data();
    void hostNames();
    void connectAndDisconnect();
    void failedConnectionShowsOneWarning_data();
    void failedConnectionShowsOneWarning();
    void failureLine_data();
    void failureLine();
    void connectButtonNeedsCallSign();
    void emptySerialOnlyDropsTheLink();
    void radioClosingTheLinkIsShown();
};

void ConnectionTest::hostNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("host");
    QTest::newRow("five digits") << "12345"
                                 << "K4-SN12345.local";
    QTest::newRow("one digit") << "7"
                               << "K4-SN00007.local";
    QTest::newRow("three digits") << "123"
                                  << "K4-SN00123.local";
    QTest::newRow("six digits") << "123456"
                                << "K4-SN123456.local";
    QTest::newRow("IPv4 address") << "192.168.1.20"
                                  << "192.168.1.20";
    QTest::newRow("host name with domain") << "k4.example.org"
                                           << "k4.example.org";
}

void ConnectionTest::hostNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, host);
    QCOMPARE(HostForSerialNumber(typed), host);
}

void ConnectionTest::connectAndDisconnect()
{
    DialogRecorder dialogs;
    WindowUnderTest w;
    TForm1 *form = w.form.get();
    form->CallSign->setText(QStringLiteral("K1ABC"));

    QVERIFY(w.connect());
    QCOMPARE(form->StatusLight->BrushColor(), TForm1::StatusGreen);
    QVERIFY(w.log().split('\n').contains(QStringLiteral("  Connected.")));
    QVERIFY(!form->ConnectBtn->isEnabled());
    QVERIFY(allBandBoxesEnabled(form, true));
    QTRY_COMPARE_WITH_TIMEOUT(w.radio.clientCount(), 1, 5000);

    // Leaving the field unchanged keeps the link; a changed address drops it.
    form->SerialNumberExit();
    QVERIFY(form->Client1.Connected());
    QVERIFY(!form->ConnectBtn->isEnabled());

    form->SerialNumber->setText(QStringLiteral("127.0.0.2"));
    form->SerialNumberExit();
    QVERIFY(!form->Client1.Connected());
    QCOMPARE(form->StatusLight->BrushColor(), TForm1::StatusRed);
    QCOMPARE(w.log().count(QStringLiteral("  Disconnected.")), 1);
    QVERIFY(form->ConnectBtn->isEnabled());
    QVERIFY(dialogs.shown.isEmpty());
}

void ConnectionTest::failedConnectionShowsOneWarning_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("line"); // the log line that says why
    QTest::newRow("refused port") << "127.0.0.1"
                                  << "  Could not connect to 127.0.0.1: connection refused at "
                                     "127.0.0.1.";
    QTest::newRow("name that does not resolve")
        << "no-such-radio.invalid"
        << "  Could not connect to no-such-radio.invalid: host not found.";
}

void ConnectionTest::failedConnectionShowsOneWarning()
{
    QFETCH(QString, serial);
    QFETCH(QString, line);
    DialogRecorder dialogs;
    WindowUnderTest w;
    // A port that was free a moment ago: nobody listens there now.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    w.form->Client1.Port = probe.serverPort();
    probe.close();

    w.form->SerialNumber->setText(serial);
    w.form->AttemptConnection();
    QCOMPARE(dialogs.texts(), QStringList{kConnectFailed});
    QCOMPARE(dialogs.shown.first().kind, DlgType::Warning);
    QCOMPARE(dialogs.shown.first().buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(w.form->StatusLight->BrushColor(), TForm1::StatusRed);
    QVERIFY(!w.log().contains(QStringLiteral("Connected.")));
    QCOMPARE(w.log().split('\n').filter(QStringLiteral("Could not connect")), QStringList{line});
}

void ConnectionTest::failureLine_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("notFound");
    QTest::addColumn<bool>("mdnsHint");
    QTest::newRow("radio name not found") << "K4-SN01234.local" << true << true;
    QTest::newRow("radio name refused") << "K4-SN01234.local" << false << false;
    QTest::newRow("other name not found") << "k4.example.org" << true << false;
}

void ConnectionTest::failureLine()
{
    QFETCH(QString, host);
    QFETCH(bool, notFound);
    QFETCH(bool, mdnsHint);
    const QString line = ConnectFailureLine(host, QStringLiteral("why"), notFound);
    QVERIFY(line.startsWith(QStringLiteral("  Could not connect to ") + host + ": why."));
    QCOMPARE(line.contains(QStringLiteral("Avahi's name service switch module")), mdnsHint);
    QCOMPARE(line.contains(QStringLiteral("IP address")), mdnsHint);
}

void ConnectionTest::connectButtonNeedsCallSign()
{
    DialogRecorder dialogs;
    WindowUnderTest w;
    w.form->SerialNumber->setText(QStringLiteral("127.0.0.1"));
    w.form->ConnectBtnClick();
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Please enter Call Sign first.")});
    QVERIFY(!w.form->Client1.Connected());

    w.form->CallSign->setText(QStringLiteral("K1ABC"));
    w.form->ConnectBtnClick();
    QVERIFY(w.form->Client1.Connected());
}

void ConnectionTest::emptySerialOnlyDropsTheLink()
{
    DialogRecorder dialogs;
    WindowUnderTest w;
    QVERIFY(w.connect());
    w.form->SerialNumber->clear();
    w.form->AttemptConnection();
    QVERIFY(!w.form->Client1.Connected());
    QCOMPARE(w.form->StatusLight->BrushColor(), TForm1::StatusRed);
    QVERIFY(dialogs.shown.isEmpty());
}

void ConnectionTest::radioClosingTheLinkIsShown()
{
    DialogRecorder dialogs;
    WindowUnderTest w;
    QVERIFY(w.connect());
    QTRY_VERIFY_WITH_TIMEOUT(w.radio.isClientConnected(), 5000);
    w.radio.dropClient();
    // Found closed by the socket's own notice, or at the latest by the next write.
    QTRY_COMPARE_WITH_TIMEOUT(w.form->StatusLight->BrushColor(), TForm1::StatusRed, 5000);
    QVERIFY(!w.form->Client1.WriteLn(QStringLiteral("KS;")));
    QCOMPARE(w.log().count(QStringLiteral("  Disconnected.")), 1);
    QVERIFY(w.form->ConnectBtn->isEnabled());
    QVERIFY(dialogs.shown.isEmpty());
}

QTEST_MAIN(ConnectionTest)
#include "tst_connection.moc"
