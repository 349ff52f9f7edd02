// Opening the link without blocking: the name lookup, then each address in turn.

#include "radio/LinkWorker.h"

#include <QHostInfo>
#include <QMutexLocker>
#include <QTcpSocket>

void LinkWorker::prepare(quint64 attempt, quint16 port, int timeoutMs)
{
    Close();
    {
        QMutexLocker lock(&m_inputLock);
        m_input.Clear();
    }
    m_transmitCut = false;
    m_keyedSinceOpen = false;
    m_lostWhileCarrier = false;
    m_attempt = attempt;
    m_port = port;
    m_timeoutMs = timeoutMs;
    m_failures.clear();
    m_lastFailure = LinkFailure::None;
    m_nameEachAddress = false;
}

void LinkWorker::Open(quint64 attempt, const QString &host, quint16 port, int timeoutMs)
{
    QHostAddress literal;
    if (literal.setAddress(host)) {
        OpenAddresses(attempt, {literal}, port, timeoutMs);
        return;
    }
    prepare(attempt, port, timeoutMs);
    // The system resolver, in Qt's own lookup thread; it answers ".local" names where the
    // system is set up for multicast DNS. An answer for an attempt given up since is dropped.
    QHostInfo::lookupHost(host, this, [this, attempt](const QHostInfo &info) {
        if (attempt == m_attempt)
            resolved(info);
    });
}

void LinkWorker::resolved(const QHostInfo &info)
{
    if (info.error() == QHostInfo::HostNotFound) {
        failOpen(LinkFailure::HostNotFound, QStringLiteral("host not found"));
        return;
    }
    if (info.error() != QHostInfo::NoError) {
        failOpen(LinkFailure::Other, info.errorString());
        return;
    }
    // IPv4 first, as most radios are reached; IPv6 where the resolver offers it.
    QList<QHostAddress> addresses;
    for (const auto protocol : {QAbstractSocket::IPv4Protocol, QAbstractSocket::IPv6Protocol}) {
        for (const QHostAddress &address : info.addresses()) {
            if (address.protocol() == protocol)
                addresses.append(address);
        }
    }
    if (addresses.isEmpty()) {
        failOpen(LinkFailure::HostNotFound, QStringLiteral("host not found"));
        return;
    }
    m_addresses = addresses;
    m_nameEachAddress = true;
    tryNextAddress();
}

void LinkWorker::OpenAddresses(quint64 attempt, const QList<QHostAddress> &addresses, quint16 port,
                               int timeoutMs)
{
    prepare(attempt, port, timeoutMs);
    m_addresses = addresses;
    m_nameEachAddress = addresses.size() > 1;
    tryNextAddress();
}

void LinkWorker::tryNextAddress()
{
    if (m_addresses.isEmpty()) {
        failOpen(m_lastFailure, m_failures.join(QStringLiteral("; ")));
        return;
    }
    m_current = m_addresses.takeFirst();
    auto *socket = new QTcpSocket(this);
    m_connecting = socket;
    connect(socket, &QAbstractSocket::connected, this, &LinkWorker::onConnected);
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError error) {
                if (error == QAbstractSocket::ConnectionRefusedError)
                    connectFailed(
                        LinkFailure::Refused,
                        m_nameEachAddress
                            ? QStringLiteral("connection refused at %1").arg(m_current.toString())
                            : QStringLiteral("connection refused"));
                else
                    connectFailed(LinkFailure::Other, socket->errorString());
            });
    m_connectLimit.start(m_timeoutMs);
    // The socket may report a failure before this returns; nothing of it is used after.
    socket->connectToHost(m_current, m_port);
}

void LinkWorker::connectFailed(LinkFailure failure, const QString &why)
{
    dropConnecting();
    m_lastFailure = failure;
    m_failures.append(why);
    tryNextAddress();
}

void LinkWorker::dropConnecting()
{
    m_connectLimit.stop();
    if (!m_connecting)
        return;
    QTcpSocket *socket = m_connecting;
    m_connecting = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void LinkWorker::failOpen(LinkFailure failure, const QString &error)
{
    const quint64 attempt = m_attempt;
    m_attempt = 0;
    emit openFailed(attempt, failure, error);
}

void LinkWorker::onConnected()
{
    m_connectLimit.stop();
    m_socket = m_connecting;
    m_connecting = nullptr;
    m_socket->disconnect(this);
    // Qt's own buffer stops at one chunk; we move it out on every readyRead.
    m_socket->setReadBufferSize(ReadChunk);
    connect(m_socket, &QTcpSocket::readyRead, this, &LinkWorker::readArrived);
    connect(m_socket, &QTcpSocket::disconnected, this, &LinkWorker::onDisconnected);
    m_closed = false;
    m_closeWatch.Watch(m_socket);
    const quint64 attempt = m_attempt;
    m_attempt = 0;
    emit opened(attempt, m_current.toString());
    // Whatever came with the connection is not left waiting for the next arrival.
    readArrived();
}
