#include "radio/TcpClient.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>

#include <algorithm>

TcpClient::TcpClient(QObject *parent) : QObject(parent) {}

TcpClient::~TcpClient()
{
    closeSocket();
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
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    closeSocket();
    m_open = false;
    m_input.clear();
    m_dropped = 0;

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
        if (address.isNull()) {
            return fail(info.error() != QHostInfo::NoError
                            ? info.errorString()
                            : QStringLiteral("%1 has no IPv4 address").arg(Host));
        }
    }

    m_socket = new QTcpSocket(this);
    m_socket->connectToHost(address, Port);
    if (!m_socket->waitForConnected(ConnectTimeout)) {
        const QString why = m_socket->error() == QAbstractSocket::SocketTimeoutError
                                ? QStringLiteral("No answer from %1 within %2 ms")
                                      .arg(address.toString())
                                      .arg(ConnectTimeout)
                                : m_socket->errorString();
        closeSocket();
        return fail(why);
    }
    m_open = true;
    // Qt's own buffer stops at one chunk; we move it out on every readyRead.
    m_socket->setReadBufferSize(ReadChunk);
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpClient::readArrived);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpClient::onSocketDisconnected);
    emit connected();
    return true;
}

void TcpClient::keep(const QByteArray &bytes)
{
    const qint64 room = std::max<qint64>(0, MaxInput - m_input.size());
    if (bytes.size() <= room) {
        m_input += bytes;
        return;
    }
    m_input += bytes.left(room);
    const bool first = m_dropped == 0;
    m_dropped += bytes.size() - room;
    if (first)
        emit inputDropped();
}

void TcpClient::readArrived()
{
    while (m_socket && m_socket->bytesAvailable() > 0)
        keep(m_socket->read(ReadChunk));
}

void TcpClient::pullArrived()
{
    if (!m_socket)
        return;
    // Poll the operating system without blocking, so a reply is seen even when no event
    // has been dispatched since it arrived.
    if (m_open && m_socket->bytesAvailable() == 0)
        m_socket->waitForReadyRead(0);
    readArrived();
}

void TcpClient::DiscardInput()
{
    pullArrived();
    m_input.clear();
}

bool TcpClient::Connected()
{
    pullArrived();
    if (m_open && m_socket && m_socket->state() != QAbstractSocket::ConnectedState)
        onSocketDisconnected();
    return m_open || !m_input.isEmpty();
}

void TcpClient::onSocketDisconnected()
{
    if (!m_open)
        return;
    readArrived();
    reportLost();
}

void TcpClient::reportLost()
{
    if (!m_open)
        return;
    m_open = false;
    emit lost();
}

void TcpClient::Disconnect()
{
    const bool wasOpen = m_open;
    m_open = false;
    closeSocket();
    if (wasOpen)
        emit disconnected();
}

void TcpClient::closeSocket()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // Read what is still waiting (closing a socket with unread input resets the
        // connection, which can cost the radio the last line we sent), then close
        // gracefully so that last line, often the stop-transmit command, arrives.
        socket->readAll();
        socket->flush();
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(1000);
    }
    socket->abort();
    socket->deleteLater();
}

bool TcpClient::WriteLn(const QString &line)
{
    if (!m_open || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        reportLost();
        return false;
    }
    const QByteArray bytes = EncodeLine(line);
    if (m_socket->write(bytes) != bytes.size()) {
        reportLost();
        return false;
    }
    // Hand the line to the operating system now: the caller may block in a wait or close
    // the link next, and a stop-transmit line must not sit in our buffer.
    m_socket->flush();
    return true;
}

QString TcpClient::InputBufferAsString()
{
    QString text;
    text.reserve(m_input.size());
    for (char byte : std::as_const(m_input)) {
        const auto b = static_cast<unsigned char>(byte);
        text.append(b > 0x7F ? QChar(0xFFFD) : QChar(b));
    }
    m_input.clear();
    return text;
}
