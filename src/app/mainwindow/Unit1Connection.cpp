// The radio link as the window shows it: connecting by serial number or address, the
// status light, "Test Connection", and a link the radio closed.

#include "app/mainwindow/Unit1.h"
#include "app/widgets/Dialogs.h"
#include "app/widgets/Shape.h"
#include "app/widgets/SpinEdit.h"
#include "radio/HostName.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

void TForm1::AttemptConnection()
{
    if (Running())
        return;
    if (Client1.Connected() || Client1.Connecting())
        Client1.Disconnect();
    if (SerialNumber->text().isEmpty())
        return;
    m_oldSerialNum = SerialNumber->text();
    const QString refusal = AddressRefusal(m_oldSerialNum);
    if (!refusal.isEmpty()) {
        MessageDlg(refusal, DlgType::Warning, mbOK, this);
        return;
    }

    Client1.Host = HostForSerialNumber(m_oldSerialNum);
    // The window goes on while the name is looked up and the radio answers; the result
    // comes back as Client1Connected or Client1ConnectFailed.
    Client1.Connect();
}

void TForm1::Client1ConnectFailed(const QString &error)
{
    LogAppendLine(ConnectFailureLine(Client1.Host, error,
                                     Client1.LastFailure() == TcpClient::Failure::HostNotFound),
                  LogColor::Notice);
    LogScrollToEnd();
    // No modal loop may open beneath a run that started meanwhile (a dry run needs no link).
    if (Running())
        return;
    MessageDlg(QStringLiteral("Unable to connect via telnet to K4.  Please ensure the serial "
                              "number is correct, the K4 is on, and it's connected to the "
                              "Internet.  Then try again."),
               DlgType::Warning, mbOK, this);
}

// While a run is in progress nothing may touch the link or the run's inputs, whatever the
// widgets' enabled flags say: another program can change a disabled field and enable a
// button through the accessibility interface. Each handler below refuses then; once the
// run is over a field changed during it counts as typed.

void TForm1::ConnectBtnClick()
{
    if (Running())
        return;
    if (CallSign->text().isEmpty())
        MessageDlg(QStringLiteral("Please enter Call Sign first."), DlgType::Warning, mbOK, this);
    else
        AttemptConnection();
}

void TForm1::LoadingTimer()
{
    Loading.stop();
    AttemptConnection();
}

void TForm1::Client1Connected()
{
    m_run.SetLinkUp(true);
    ShowLinkState(true);
    LogAppendLine(QStringLiteral("  Connected."), LogColor::Description);
    LogScrollToEnd();
    ConnectBtn->setEnabled(false);
    // The bands are fixed while a run is in progress.
    if (!Running())
        EnableCheckBoxes(true);
}

void TForm1::Client1Disconnected()
{
    m_run.SetLinkUp(false);
    ShowLinkState(false);
    ConnectBtn->setEnabled(true);
    LogAppendLine(QStringLiteral("  Disconnected."), LogColor::Description);
}

// The radio closed the link, or a write to it failed. The window shows it once per
// connection; a run in progress ends here, cleanly, with nothing further sent or waited
// for, and the error is shown when a run or a query was waiting on the radio.
void TForm1::LinkLost()
{
    // What the radio said before it closed the link still counts: an answer that came
    // just before is logged and decoded first.
    if (!Client1.InputBufferIsEmpty())
        m_run.TakeRadioOutput();
    const bool awaitingReply = m_run.AwaitingAnswer();
    m_run.StopWatchingTimer();
    const bool firstNotice = m_run.LinkUp();
    if (firstNotice) {
        Client1Disconnected();
        LogScrollToEnd();
    }
    // A run in progress ends, with what the radio may still hold named in the log.
    const bool endedRun = m_run.LinkLost(firstNotice);
    // Nothing waits for this notice: a run's end goes on beneath it.
    if (endedRun || (firstNotice && awaitingReply))
        ShowDlg(LinkDownText(), DlgType::Error, this);
}

QString TForm1::LinkDownText() const
{
    return Client1.WasLost() ? kLinkLostText : kLinkDownText;
}

void TForm1::SerialNumberChange()
{
    if (Running())
        return;
    if (!SerialNumber->text().isEmpty() && !CallSign->text().isEmpty())
        ConnectBtn->setEnabled(true);
}

void TForm1::SerialNumberExit()
{
    if (Running())
        return;
    const QString serial = SerialNumber->text();
    const QString call = CallSign->text();
    if (!serial.isEmpty() && !call.isEmpty())
        ConnectBtn->setEnabled(true);
    if (!serial.isEmpty() && call.size() > 2 && !Client1.Connected())
        ConnectBtn->setEnabled(true);

    if (serial != m_oldSerialNum) {
        if (Client1.Connected() || Client1.Connecting())
            Client1.Disconnect();
    } else if (Client1.Connected()) {
        ConnectBtn->setEnabled(false);
    }
}

void TForm1::SerialNumberKeyPress(QChar &Key)
{
    if (Key != QChar(13) || Running())
        return;
    Watts->setFocus(Qt::TabFocusReason);
    // Offscreen or inactive windows get no focus events: leave the field explicitly then.
    if (!isActiveWindow())
        SerialNumberExit();
    AttemptConnection();
}

void TForm1::Client1InputDropped()
{
    LogAppendLine(QStringLiteral("  The radio sent more than %1 KB that nobody asked for; what "
                                 "does not fit is dropped.")
                      .arg(TcpClient::MaxInput / 1024),
                  LogColor::Notice);
    LogScrollToEnd();
}
