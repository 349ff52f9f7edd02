// Connecting to the radio by serial number or address, and what the window shows of it.

#include "app/widgets/Shape.h"
#include "radio/HostName.h"
#include "support/Fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
const QString kConnectFailed =
    QStringLiteral("Unable to connect via telnet to K4.  Please ensure the serial number is "
                   "correct, the K4 is on, and it's connected to the Internet.  Then try again.");

// A radio that takes several clients at once, as the K4 does (a logger, a panadapter
// program, this one): one carrier for all of them.
class SharedRadio : public QObject
{
public:
    SharedRadio()
    {
        // Port 0 lets the system pick a free port, so no fixed number can clash; port() tells the
        // tests which one it was.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting clients, so the queue is emptied until it
            // gives null.
            while (QTcpSocket *client = m_server.nextPendingConnection()) {
                ++clients;
                QObject::connect(client, &QTcpSocket::readyRead, this,
                                 [this, client] { take(client->readAll()); });
                // The socket is the sender of this signal, so it is freed later from the event
                // loop and not inside its own emission.
                QObject::connect(client, &QTcpSocket::disconnected, this, [this, client] {
                    --clients;
                    client->deleteLater();
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

    // Sockets open now, not all that ever came: the tests also wait for it to fall again.
    int clients = 0;
    // One flag for all clients: a TU0 from one would end the carrier another had keyed, which is
    // what the closing test watches for.
    bool transmitting = false;
    // Kept in order of arrival across all clients, each with its semicolon.
    QStringList commands;

private:
    // Splits what arrived at the semicolons: "TU2;KS;" gives "TU2", "KS" and an empty tail, and
    // the tail is skipped.
    void take(const QByteArray &bytes)
    {
        for (const QByteArray &part : bytes.split(';')) {
            const QByteArray command = part.trimmed();
            if (command.isEmpty())
                continue;
            // The split took the semicolon away; it is put back so that entries compare equal to
            // the text a client wrote.
            commands << QString::fromLatin1(command + ';');
            if (command == "TU1" || command == "TU2")
                transmitting = true;
            else if (command == "TU0")
                transmitting = false;
        }
    }

    QTcpServer m_server;
};

// True only when all eleven boxes are in the state asked for. Asking for false is therefore not
// the opposite of asking for true: a mixed set fails both.
bool allBandBoxesEnabled(TForm1 *form, bool enabled)
{
    for (int n = 1; n <= 11; ++n) {
        if (form->CheckBox(n)->isEnabled() != enabled)
            return false;
    }
    return true;
}
} // namespace

// Holds no members, so nothing passes from one test to the next; each test that needs a window
// builds its own. QtTest calls a slot ending in _data first and then runs the slot of the same
// name once for each row.
class ConnectionTest : public QObject
{
    Q_OBJECT
private slots:
    void hostNames_data();
    void hostNames();
    void addressRefusal_data();
    void addressRefusal();
    void refusedAddressConnectsNowhere_data();
    void refusedAddressConnectsNowhere();
    void connectAndDisconnect();
    void failedConnectionShowsOneWarning_data();
    void failedConnectionShowsOneWarning();
    void failureLine_data();
    void failureLine();
    void connectButtonNeedsCallSign();
    void emptySerialOnlyDropsTheLink();
    void radioClosingTheLinkIsShown_data();
    void radioClosingTheLinkIsShown();
    void typedAddressConnects_data();
    void typedAddressConnects();
    void closeLeavesAnotherProgramsCarrier();
    void lostLinkIsNamedInTheDialog();
};

// Digits alone are padded with zeros to five places and wrapped as a .local name, so 7 becomes
// K4-SN00007.local. Anything else in the table is taken as a host already.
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
    // Five places are a minimum: a sixth digit is kept, not cut.
    QTest::newRow("six digits") << "123456"
                                << "K4-SN123456.local";
    QTest::newRow("IPv4 address") << "192.168.1.20"
                                  << "192.168.1.20";
    QTest::newRow("host name with domain") << "k4.example.org"
                                           << "k4.example.org";
    // Decimal, as the field asks for: no part is taken for octal.
    QTest::newRow("IPv4 with leading zeros") << "192.168.001.020"
                                             << "192.168.1.20";
    QTest::newRow("IPv6 address") << "fe80::1"
                                  << "fe80::1";
    QTest::newRow("IPv6 loopback") << "::1"
                                   << "::1";
}

// Text of digits and dots alone passes only with exactly four parts, each of one to three digits
// and at most 255. A letter makes it a host name, so 123.example passes where 12.34.56 does not.
void ConnectionTest::addressRefusal_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("serial number") << "1234" << false;
    QTest::newRow("IPv4") << "192.168.1.20" << false;
    // Both ends of the range, 0 and 255, are allowed; 256 further down is the first value past it.
    QTest::newRow("IPv4 edges") << "0.0.0.255" << false;
    QTest::newRow("IPv6") << "2001:db8::20" << false;
    QTest::newRow("host name") << "k4.example.org" << false;
    QTest::newRow("host name of digits and letters") << "123.example" << false;
    // The resolver would take these for shorthand forms: 12.34.0.56 and so on.
    QTest::newRow("three parts") << "12.34.56" << true;
    QTest::newRow("two parts") << "10.1" << true;
    QTest::newRow("five parts") << "1.2.3.4.5" << true;
    QTest::newRow("part over 255") << "192.168.1.256" << true;
    QTest::newRow("empty part") << "192.168..20" << true;
    QTest::newRow("trailing dot") << "192.168.1.20." << true;
    // Refused for its length, although its value is 20; the three-digit 020 is accepted as decimal
    // in hostNames.
    QTest::newRow("four-digit part") << "192.168.1.0020" << true;
    // A port after the address is refused in each of its forms, while the colons of a bare IPv6
    // address are not mistaken for one.
    QTest::newRow("host and port") << "127.0.0.1:9200" << true;
    QTest::newRow("name and port") << "k4.example.org:9200" << true;
    QTest::newRow("IPv6 in brackets with port") << "[::1]:9200" << true;
}

void ConnectionTest::addressRefusal()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    const QString refusal = AddressRefusal(typed);
    // An empty answer means the text is accepted; otherwise the answer is the message to show.
    QCOMPARE(!refusal.isEmpty(), refused);
    if (refused) {
        QVERIFY(refusal.contains(QLatin1Char('"') + typed + QLatin1Char('"')));
        // Expected in each refusal, also where no port was typed, as with 12.34.56.
        QVERIFY(refusal.contains(QLatin1String("9200")));
    }
}

void ConnectionTest::refusedAddressConnectsNowhere_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("shorthand address") << "127.1";
    QTest::newRow("address and port") << "127.0.0.1:%1";
}

void ConnectionTest::refusedAddressConnectsNowhere()
{
    QFETCH(QString, typed);
    WindowUnderTest w;
    if (typed.contains(QLatin1String("%1")))
        typed = typed.arg(w.radio.port());
    {
        // Lives only in this block, so it is gone before RealDialogAnswerer takes over and the
        // disclaimer does not count among the dialogs compared below.
        DialogRecorder disclaimer;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.form->Loading.stop(); // whatever a settings file here names is not this test's
    }
    // Without a call sign the button would stop at its own message and never reach the check of
    // the address.
    w.form->Controls().CallSign->setText(QStringLiteral("K1ABC"));
    w.form->Controls().SerialNumber->setText(typed);

    RealDialogAnswerer dialogs;
    w.form->ConnectBtnClick();
    // A list of one entry: a second dialog, such as the warning of a failed connection, would fail
    // here too.
    QCOMPARE(dialogs.texts, QStringList{AddressRefusal(typed)});
    QVERIFY(!w.form->Client1.Connected());
    // A connection would arrive through the event loop, so it gets time to turn up before the
    // count of zero means anything.
    QTest::qWait(100);
    QCOMPARE(w.radio.clientCount(), 0);
    QVERIFY(!w.log().contains(QStringLiteral("Connected.")));
}

void ConnectionTest::hostNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, host);
    QCOMPARE(HostForSerialNumber(typed), host);
}

void ConnectionTest::connectAndDisconnect()
{
    // Declared before the window, so it is in place while the window is built and outlives it.
    DialogRecorder dialogs;
    WindowUnderTest w;
    TForm1 *form = w.form.get();
    form->Controls().CallSign->setText(QStringLiteral("K1ABC"));

    QVERIFY(w.connect());
    QCOMPARE(form->Controls().StatusLight->BrushColor(), TForm1::StatusGreen);
    // Compared as a whole line with its two leading spaces, so a longer line that merely contains
    // the word does not pass.
    QVERIFY(w.log().split(QLatin1Char('\n')).contains(QStringLiteral("  Connected.")));
    QVERIFY(!form->Controls().ConnectBtn->isEnabled());
    QVERIFY(allBandBoxesEnabled(form, true));
    // The window can see the link open before the radio has counted its client, hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(w.radio.clientCount(), 1, 5000);

    // Leaving the field unchanged keeps the link; a changed address drops it.
    form->SerialNumberExit();
    QVERIFY(form->Client1.Connected());
    QVERIFY(!form->Controls().ConnectBtn->isEnabled());

    // It only has to differ from the address the link was made with; nothing is expected to
    // connect there.
    form->Controls().SerialNumber->setText(QStringLiteral("127.0.0.2"));
    form->SerialNumberExit();
    // No wait here: SerialNumberExit must have dropped the link by the time it returns.
    QVERIFY(!form->Client1.Connected());
    QCOMPARE(form->Controls().StatusLight->BrushColor(), TForm1::StatusRed);
    // Exactly one line, so a drop that is reported twice fails.
    QCOMPARE(w.log().count(QStringLiteral("  Disconnected.")), 1);
    QVERIFY(form->Controls().ConnectBtn->isEnabled());
    // The bands go with the link, as before the first one.
    QVERIFY(allBandBoxesEnabled(form, false));
    // Neither connecting nor dropping the link on purpose may raise a dialog.
    QVERIFY(dialogs.shown.isEmpty());
}

void ConnectionTest::failedConnectionShowsOneWarning_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("line"); // the log line that says why
    QTest::newRow("refused port") << "127.0.0.1"
                                  << "  Could not connect to 127.0.0.1: connection refused.";
    // Names under .invalid are reserved never to resolve, so this row fails at the lookup, while
    // the one above gets as far as a closed port.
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
    // Read before the probe closes, since a server that is not listening reports port 0.
    w.form->Client1.Port = probe.serverPort();
    probe.close();

    w.form->Controls().SerialNumber->setText(serial);
    w.form->AttemptConnection();
    // Waits for the attempt to end either way; the lookup of a name may take longer than a refused
    // port.
    QTRY_VERIFY_WITH_TIMEOUT(!w.form->Client1.Connecting(), 10000);
    QCOMPARE(dialogs.texts(), QStringList{kConnectFailed});
    QCOMPARE(dialogs.shown.first().kind, DlgType::Warning);
    QCOMPARE(dialogs.shown.first().buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(w.form->Controls().StatusLight->BrushColor(), TForm1::StatusRed);
    // The match is case-sensitive, so a line saying "Disconnected." would not trip it.
    QVERIFY(!w.log().contains(QStringLiteral("Connected.")));
    // The filter keeps each line with this phrase, so the comparison checks the wording and also
    // that it was logged just once.
    QCOMPARE(w.log().split(QLatin1Char('\n')).filter(QStringLiteral("Could not connect")),
             QStringList{line});
}

// The hint needs both conditions: a radio's .local name and a failed lookup. The second and third
// rows take away one of them each, and the hint must go.
void ConnectionTest::failureLine_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("notFound");
    QTest::addColumn<bool>("mdnsHint");
    QTest::addColumn<QString>("shown");
    QTest::newRow("radio name not found")
        << "K4-SN01234.local" << true << true << "K4-SN01234.local";
    QTest::newRow("radio name refused")
        << "K4-SN01234.local" << false << false << "K4-SN01234.local";
    QTest::newRow("other name not found") << "k4.example.org" << true << false << "k4.example.org";
    // From a damaged settings file: the line once ended at the NUL.
    QTest::newRow("NUL in the serial number")
        << QStringLiteral("K4-SN12") + QChar(0) + QStringLiteral("34.local") << true << true
        << "K4-SN12\\x0034.local";
}

// In the NUL row the expected text is \x00 followed by the 34 of the serial number, not one code
// of four digits. The rest of the name after the NUL must still be there.
void ConnectionTest::failureLine()
{
    QFETCH(QString, host);
    QFETCH(bool, notFound);
    QFETCH(bool, mdnsHint);
    QFETCH(QString, shown);
    const QString line = ConnectFailureLine(host, QStringLiteral("why"), notFound);
    // Only the start is compared, because the hint may follow the reason.
    QVERIFY2(line.startsWith(QStringLiteral("  Could not connect to ") + shown +
                             QStringLiteral(": why.")),
             qPrintable(line));
    QCOMPARE(line.contains(QStringLiteral("Avahi's name service switch module")), mdnsHint);
    QCOMPARE(line.contains(QStringLiteral("IP address")), mdnsHint);
}

void ConnectionTest::connectButtonNeedsCallSign()
{
    DialogRecorder dialogs;
    WindowUnderTest w;
    w.form->Controls().SerialNumber->setText(QStringLiteral("127.0.0.1"));
    // Relies on a new window having no call sign; the address is already filled in, so nothing
    // else can hold the button back.
    w.form->ConnectBtnClick();
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Please enter Call Sign first.")});
    QVERIFY(!w.form->Client1.Connected());

    w.form->Controls().CallSign->setText(QStringLiteral("K1ABC"));
    // The same window again: the first refusal must leave nothing behind that blocks a later
    // attempt.
    w.form->ConnectBtnClick();
    QTRY_VERIFY_WITH_TIMEOUT(w.form->Client1.Connected(), 10000);
}

void ConnectionTest::emptySerialOnlyDropsTheLink()
{
    DialogRecorder dialogs;
    WindowUnderTest w;
    QVERIFY(w.connect());
    w.form->Controls().SerialNumber->clear();
    // With nothing typed the old link goes, but no new attempt starts, so there is no warning
    // either.
    w.form->AttemptConnection();
    QVERIFY(!w.form->Client1.Connected());
    QCOMPARE(w.form->Controls().StatusLight->BrushColor(), TForm1::StatusRed);
    QVERIFY(dialogs.shown.isEmpty());
}

void ConnectionTest::radioClosingTheLinkIsShown_data()
{
    QTest::addColumn<bool>("dryRun");
    QTest::newRow("linked") << false;
    QTest::newRow("dry run, which needs no link") << true;
}

void ConnectionTest::radioClosingTheLinkIsShown()
{
    QFETCH(bool, dryRun);
    DialogRecorder dialogs;
    WindowUnderTest w;
    // Set before the link goes, because the state of the band boxes afterwards depends on it.
    w.form->Training().st.TestMode = dryRun;
    QVERIFY(w.connect());
    // The radio must have accepted the client before it can drop it.
    QTRY_VERIFY_WITH_TIMEOUT(w.radio.isClientConnected(), 5000);
    w.radio.dropClient();
    // Found closed by the socket's own notice, or at the latest by the next write.
    QTRY_COMPARE_WITH_TIMEOUT(w.form->Controls().StatusLight->BrushColor(), TForm1::StatusRed,
                              5000);
    QVERIFY(!w.form->Client1.WriteLn(QStringLiteral("KS;")));
    // The write above failed on a link already known to be gone; it must not log the loss a second
    // time.
    QCOMPARE(w.log().count(QStringLiteral("  Disconnected.")), 1);
    QVERIFY(w.form->Controls().ConnectBtn->isEnabled());
    // Left without a band to check, where a run needs the link.
    QVERIFY(allBandBoxesEnabled(w.form.get(), dryRun));
    QVERIFY(dialogs.shown.isEmpty());
}

void ConnectionTest::typedAddressConnects_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QHostAddress>("listen");
    QTest::newRow("IPv4") << "127.0.0.1" << QHostAddress(QHostAddress::LocalHost);
    QTest::newRow("IPv6") << "::1" << QHostAddress(QHostAddress::LocalHostIPv6);
}

void ConnectionTest::typedAddressConnects()
{
    QFETCH(QString, typed);
    QFETCH(QHostAddress, listen);
    k4sim::Options options;
    options.address = listen;
    DialogRecorder dialogs;
    WindowUnderTest w(options);
    // Port 0 means the radio could not listen, as on a machine without IPv6. That says nothing
    // about the program, so the row is skipped.
    if (w.radio.port() == 0)
        QSKIP(qPrintable(QStringLiteral("cannot listen on ") + typed));
    w.form->Controls().CallSign->setText(QStringLiteral("K1ABC"));
    w.form->Controls().SerialNumber->setText(typed);
    w.form->ConnectBtnClick();
    QTRY_VERIFY_WITH_TIMEOUT(w.log().contains(QStringLiteral("  Connected.")), 10000);
    QCOMPARE(w.form->Controls().StatusLight->BrushColor(), TForm1::StatusGreen);
    QVERIFY(w.form->Client1.WriteLn(QStringLiteral("KS;")));
    // The list holds this one command, so connecting alone must have sent nothing.
    QTRY_COMPARE_WITH_TIMEOUT(w.radio.commands(), QStringList{QStringLiteral("KS;")}, 5000);
    QVERIFY(dialogs.shown.isEmpty());
}

// The radio takes several programs at once: this one closing after it only talked to the
// radio leaves the carrier another one keyed; the one that keyed it ends it as it closes.
void ConnectionTest::closeLeavesAnotherProgramsCarrier()
{
    SharedRadio radio;
    TcpClient other;
    other.Host = QStringLiteral("127.0.0.1");
    other.Port = radio.port();
    other.Connect();
    QTRY_VERIFY_WITH_TIMEOUT(other.Connected(), 10000);
    QVERIFY(other.WriteLn(QStringLiteral("TU2;"), 60000));
    QTRY_VERIFY_WITH_TIMEOUT(radio.transmitting, 5000);
    {
        DialogRecorder dialogs;
        WindowUnderTest w;
        // The window is pointed at the shared radio in place of the one its fixture brings, so
        // that both clients meet there.
        w.form->Client1.Port = radio.port();
        w.form->Controls().SerialNumber->setText(QStringLiteral("127.0.0.1"));
        w.form->AttemptConnection();
        QTRY_COMPARE_WITH_TIMEOUT(radio.clients, 2, 10000);
        // The radio may count the client before the link has said it is open.
        QTRY_VERIFY_WITH_TIMEOUT(w.form->Client1.Connected(), 10000);
        QVERIFY(w.form->Client1.WriteLn(QStringLiteral("KS;")));
        w.form->close();
        // Awaited inside the block, so it is the close that ends the link and not the destruction
        // of the window.
        QTRY_COMPARE_WITH_TIMEOUT(radio.clients, 1, 5000);
    }
    QVERIFY(radio.transmitting);
    // A TU0 sent by the closing window would show up here as a third entry.
    QCOMPARE(radio.commands, (QStringList{QStringLiteral("TU2;"), QStringLiteral("KS;")}));

    other.Disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(radio.clients, 0, 5000);
    // Needs no wait: the count falls when the socket is gone, and its last bytes have been read by
    // then.
    QVERIFY(!radio.transmitting);
    // Skips the two commands compared above and leaves what the keying client sent as it closed.
    QCOMPARE(radio.commands.mid(2), (QStringList{QStringLiteral("TU0;"), QStringLiteral("LK0;")}));
}

// A link that was up and is lost is named as lost, in the dialog a person sees; the text for
// a link that never came up is the other one.
void ConnectionTest::lostLinkIsNamedInTheDialog()
{
    k4sim::Options options;
    // With a silent radio the request below is still waiting for its answer when the link is cut.
    options.noReplies = true;
    WindowUnderTest w(options, 1);
    {
        DialogRecorder disclaimer;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.form->Loading.stop(); // whatever a settings file here names is not this test's
    }
    // The field the dialog takes the focus from checks what it holds.
    w.form->Controls().CallSign->setText(QStringLiteral("K1ABC"));
    QVERIFY(w.connect());
    QTRY_VERIFY_WITH_TIMEOUT(w.radio.isClientConnected(), 5000);

    RealDialogAnswerer dialogs;
    // Has to be set up before the request, and fires from the event loop while that request is
    // under way.
    QTimer::singleShot(50, [&] { w.radio.dropClient(); });
    w.form->Training().GetRadioResponse(QStringLiteral("Requesting VOX setting."),
                                        QStringLiteral("VXC;"), 500);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.texts, QStringList{kLinkLostText}, 10000);
}

// Builds the application object and runs the slots. The moc output is included below because a
// Q_OBJECT class inside a .cpp file needs it there.
QTEST_MAIN(ConnectionTest)
#include "tst_connection.moc"
