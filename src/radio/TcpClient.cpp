#include "radio/TcpClient.h"

#include "radio/LinkWorker.h"
#include "radio/TransmitGuard.h"
#include "util/CrossThread.h"
#include "util/WineTimerWake.h"

#include <QHostAddress>
#include <QHostInfo>

TcpClient::TcpClient(QObject *parent) : QObject(parent), m_worker(new LinkWorker)
{
    m_thread.setObjectName(QStringLiteral("radio link"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &LinkWorker::lost, this, &TcpClient::noticeClosed);
    connect(m_worker, &LinkWorker::inputDropped, this, &TcpClient::inputDropped);
    connect(m_worker, &LinkWorker::transmitCut, this, &TcpClient::transmitCut);
    // The transmit guard's deadline is a precise timer in the link's thread.
    connect(&m_thread, &QThread::started, m_worker,
            [worker = m_worker] { KeepTimersAwakeUnderWine(worker); });
    m_thread.start();
}

TcpClient::~TcpClient()
{
    closeLink();
    m_thread.quit();
    m_thread.wait();
}

namespace {

// One byte per character, "?" for anything the radio's ASCII link cannot carry, then CR LF.
QByteArray EncodeLine(const QString &line)
{
    QByteArray bytes;
    bytes.reserve(line.size() + 2);
    for (QChar c : line)
        bytes.append(c.unicode() > 0x7F ? '?' : char(c.unicode()));
    bytes.append("\r\n");
    return bytes;
}

} // namespace

bool TcpClient::Connect(QString *error)
{
    auto fail = [this, error](Failure failure, const QString &why) {
        m_failure = failure;
        if (error)
            *error = why;
        return false;
    };
    closeLink();
    m_open = false;
    m_keyedSinceConnect = false;
    m_failure = Failure::None;

    // The system resolver answers ".local" names where the system is set up for
    // multicast DNS; a literal address skips the lookup.
    QHostAddress address;
    if (!address.setAddress(Host) || address.protocol() != QAbstractSocket::IPv4Protocol) {
        const QHostInfo info = QHostInfo::fromName(Host);
        address.clear();
        for (const QHostAddress &candidate : info.addresses()) {
            if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
                address = candidate;
                break;
            }
        }
        if (info.error() == QHostInfo::HostNotFound)
            return fail(Failure::HostNotFound, QStringLiteral("host not found"));
        if (info.error() != QHostInfo::NoError)
            return fail(Failure::Other, info.errorString());
        if (address.isNull())
            return fail(Failure::Other, QStringLiteral("host has no IPv4 address"));
    }

    bool opened = false;
    QAbstractSocket::SocketError socketError = QAbstractSocket::UnknownSocketError;
    QString systemText;
    const quint16 port = Port;
    const int timeout = ConnectTimeout;
    RunInThreadOf(
        m_worker,
        [&] { opened = m_worker->Open(address, port, timeout, &socketError, &systemText); },
        Qt::BlockingQueuedConnection);
    if (!opened) {
        if (socketError == QAbstractSocket::ConnectionRefusedError)
            return fail(Failure::Refused,
                        QStringLiteral("connection refused at %1").arg(address.toString()));
        if (socketError == QAbstractSocket::SocketTimeoutError)
            return fail(Failure::TimedOut,
                        QStringLiteral("no answer from %1 within %2 ms (timed out)")
                            .arg(address.toString())
                            .arg(ConnectTimeout));
        return fail(Failure::Other, systemText);
    }
    m_open = true;
    m_address = address.toString();
    emit connected();
    return true;
}

void TcpClient::noticeClosed()
{
    if (!m_open || !m_worker->IsClosed())
        return;
    m_open = false;
    emit lost();
}

bool TcpClient::Connected()
{
    noticeClosed();
    return m_open || !m_worker->InputIsEmpty();
}

void TcpClient::Disconnect()
{
    const bool wasOpen = m_open;
    m_open = false;
    closeLink();
    if (wasOpen)
        emit disconnected();
}

void TcpClient::closeLink()
{
    // Queued behind every line written before, so those still go out first.
    RunInThreadOf(
        m_worker, [this] { m_worker->Close(); }, Qt::BlockingQueuedConnection);
}

bool TcpClient::WriteLn(const QString &line, int keyedMs)
{
    noticeClosed();
    if (!m_open)
        return false;
    QByteArray bytes = EncodeLine(line);
    if (TransmitGuard::Keys(bytes))
        m_keyedSinceConnect = true;
    RunInThreadOf(
        m_worker,
        [worker = m_worker, bytes = std::move(bytes), keyedMs] { worker->Write(bytes, keyedMs); },
        Qt::QueuedConnection);
    return true;
}

bool TcpClient::InputBufferIsEmpty() const
{
    return m_worker->InputIsEmpty();
}

QString TcpClient::InputBufferAsString()
{
    return InputAsText(m_worker->TakeInput());
}

void TcpClient::ExpectAnswer(const QString &query)
{
    QString command = query;
    if (command.endsWith(QLatin1Char(';')))
        command.chop(1);
    m_worker->ExpectAnswer(command.toLatin1());
}

bool TcpClient::TakeTransmitCut()
{
    return m_worker->TakeTransmitCut();
}
