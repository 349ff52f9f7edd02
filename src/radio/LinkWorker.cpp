#include "radio/LinkWorker.h"

#include "radio/K4Commands.h"

#include <QMutexLocker>
#include <QTcpSocket>

LinkWorker::LinkWorker(QObject *parent) : QObject(parent), m_deadline(this), m_closeWatch(this)
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &LinkWorker::onDeadline);
    m_clock.start();
}

LinkWorker::~LinkWorker()
{
    Close();
}

bool LinkWorker::Open(const QHostAddress &address, quint16 port, int timeoutMs,
                      QAbstractSocket::SocketError *error, QString *errorText)
{
    Close();
    {
        QMutexLocker lock(&m_inputLock);
        m_input.Clear();
    }
    m_transmitCut = false;
    m_guard.Clear();

    m_socket = new QTcpSocket(this);
    m_socket->connectToHost(address, port);
    if (!m_socket->waitForConnected(timeoutMs)) {
        *error = m_socket->error();
        *errorText = m_socket->errorString();
        Close();
        return false;
    }
    // Qt's own buffer stops at one chunk; we move it out on every readyRead.
    m_socket->setReadBufferSize(ReadChunk);
    connect(m_socket, &QTcpSocket::readyRead, this, &LinkWorker::readArrived);
    connect(m_socket, &QTcpSocket::disconnected, this, &LinkWorker::onDisconnected);
    m_closed = false;
    m_closeWatch.Watch(m_socket);
    return true;
}

void LinkWorker::readArrived()
{
    while (m_socket && m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(ReadChunk);
        bool firstDrop = false;
        {
            QMutexLocker lock(&m_inputLock);
            firstDrop = m_input.Keep(bytes);
        }
        if (firstDrop)
            emit inputDropped();
    }
}

void LinkWorker::onDisconnected()
{
    // What the radio said before it closed the link is kept before the close is seen.
    readArrived();
    markClosed();
}

void LinkWorker::markClosed()
{
    m_closeWatch.Stop();
    m_deadline.stop();
    m_guard.Clear();
    if (!m_closed.exchange(true))
        emit lost();
}

void LinkWorker::Write(const QByteArray &bytes, int keyedMs)
{
    if (m_closed || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        markClosed();
        return;
    }
    if (m_socket->write(bytes) != bytes.size()) {
        markClosed();
        return;
    }
    // Out to the operating system now, not when this thread's loop next turns.
    m_socket->flush();
    m_guard.Wrote(bytes, keyedMs, m_clock.elapsed());
    armGuard();
}

void LinkWorker::armGuard()
{
    if (m_guard.State() == TransmitGuard::Keyed::Nothing) {
        m_deadline.stop();
        return;
    }
    m_deadline.start(int(qMax<qint64>(0, m_guard.DeadlineMs() - m_clock.elapsed())));
}

void LinkWorker::onDeadline()
{
    if (m_guard.State() == TransmitGuard::Keyed::Nothing || !m_socket)
        return;
    m_guard.Clear();
    const QByteArray stop = StopTransmit.toLatin1() + "\r\n";
    if (m_socket->write(stop) != stop.size()) {
        markClosed();
        return;
    }
    m_socket->flush();
    m_transmitCut = true;
    emit transmitCut();
}

void LinkWorker::Close()
{
    m_closeWatch.Stop();
    m_deadline.stop();
    m_guard.Clear();
    m_closed = true;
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
    delete socket;
}

bool LinkWorker::InputIsEmpty() const
{
    QMutexLocker lock(&m_inputLock);
    return m_input.IsEmpty();
}

QByteArray LinkWorker::TakeInput()
{
    QMutexLocker lock(&m_inputLock);
    return m_input.Take();
}

void LinkWorker::ExpectAnswer(const QByteArray &command)
{
    QMutexLocker lock(&m_inputLock);
    m_input.Expect(command);
}
