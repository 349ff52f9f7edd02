#include "radio/TcpClient.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>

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
    auto fail = [this, error](Failure failure, const QString &why) {
        m_failure = failure;
        if (error)
            *error = why;
        return false;
    };
    closeSocket();
    m_open = false;
    m_failure = Failure::None;
    m_input.clear();
    m_full = false;
    m_frame.clear();
    m_skipFrame = false;
    m_dropNoticed = false;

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

    m_socket = new QTcpSocket(this);
    m_socket->connectToHost(address, Port);
    if (!m_socket->waitForConnected(ConnectTimeout)) {
        const auto socketError = m_socket->error();
        const QString systemText = m_socket->errorString();
        closeSocket();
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
    // Qt's own buffer stops at one chunk; we move it out on every readyRead.
    m_socket->setReadBufferSize(ReadChunk);
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpClient::readArrived);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpClient::onSocketDisconnected);
    emit connected();
    return true;
}

void TcpClient::keep(const QByteArray &bytes)
{
    qsizetype at = 0;
    if (!m_full) {
        const qsizetype room = MaxInput - m_input.size();
        if (bytes.size() <= room) {
            m_input += bytes;
            return;
        }
        m_input += bytes.left(room);
        at = room;
        m_full = true;
        // The frame in progress continues in the scanner below, so an answer that the
        // limit cuts in two is still kept whole.
        const qsizetype partial = m_input.size() - (m_input.lastIndexOf(';') + 1);
        m_frame = m_input.right(partial);
        m_input.chop(partial);
        m_skipFrame = m_frame.size() > MaxAnswerFrame;
        if (m_skipFrame)
            m_frame.clear();
        if (!m_dropNoticed) {
            m_dropNoticed = true;
            emit inputDropped();
        }
    }
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf(';', at);
        const qsizetype stop = end < 0 ? bytes.size() : end + 1;
        if (!m_skipFrame) {
            m_frame += QByteArrayView(bytes).sliced(at, stop - at);
            if (m_frame.size() > MaxAnswerFrame) {
                m_skipFrame = true;
                m_frame.clear();
            }
        }
        if (end >= 0) {
            // Answers beyond the limit are bounded too: a peer that floods with them
            // gets at most another MaxInput of them kept.
            const QByteArray frame = m_frame.trimmed();
            if (!m_skipFrame && !m_awaited.isEmpty() && frame.startsWith(m_awaited) &&
                m_input.size() < 2 * MaxInput)
                m_input += frame;
            m_frame.clear();
            m_skipFrame = false;
        }
        at = stop;
    }
}

// The buffer was emptied: what arrives is kept as it comes again, the frame in progress
// first.
void TcpClient::resumeAfterTaking()
{
    if (!m_full)
        return;
    m_full = false;
    m_input = m_skipFrame ? QByteArray() : m_frame;
    m_frame.clear();
    m_skipFrame = false;
}

void TcpClient::ExpectAnswer(const QString &query)
{
    QString command = query;
    if (command.endsWith(QLatin1Char(';')))
        command.chop(1);
    m_awaited = command.toLatin1();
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
    resumeAfterTaking();
    return text;
}
