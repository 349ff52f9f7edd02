#include "radio/LinkWorker.h"

#include "radio/CrashStop.h"
#include "radio/K4Commands.h"

#include <QMutexLocker>
#include <QTcpSocket>
#include <QThread>

LinkWorker::LinkWorker(QObject *parent)
    : QObject(parent), m_deadline(this), m_closeWatch(this), m_connectLimit(this), m_playPause(this)
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &LinkWorker::onDeadline);
    m_connectLimit.setSingleShot(true);
    connect(&m_connectLimit, &QTimer::timeout, this, [this] {
        // Named as a refusal is: one typed address is named by the failure's line already.
        connectFailed(LinkFailure::TimedOut,
                      m_nameEachAddress
                          ? QStringLiteral("no answer from %1 within %2 ms (timed out)")
                                .arg(m_current.toString())
                                .arg(m_timeoutMs)
                          : QStringLiteral("no answer within %1 ms (timed out)").arg(m_timeoutMs));
    });
    m_playPause.setSingleShot(true);
    m_playPause.setTimerType(Qt::PreciseTimer);
    connect(&m_playPause, &QTimer::timeout, this, &LinkWorker::playNext);
    m_clock.start();
}

LinkWorker::~LinkWorker()
{
    Close();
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
    if (m_closed)
        return;
    m_lostWhileCarrier = m_guard.State() == TransmitGuard::Keyed::Carrier;
    m_closeWatch.Stop();
    m_deadline.stop();
    m_guard.Clear();
    CrashStop::Disarm();
    m_closed = true;
    publishKeyed();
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
    // Armed before anyone can learn that this link keyed the radio.
    if (m_guard.State() != TransmitGuard::Keyed::Nothing && !m_keyedSinceOpen) {
        CrashStop::Arm(m_socket->socketDescriptor());
        m_keyedSinceOpen = true;
    }
    armGuard();
    publishKeyed();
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
    publishKeyed();
    const QByteArray stop = StopTransmit.toLatin1() + "\r\n";
    if (m_socket->write(stop) != stop.size()) {
        markClosed();
        return;
    }
    m_socket->flush();
    m_transmitCut = true;
    emit transmitCut();
}

void LinkWorker::publishKeyed()
{
    const bool keyed = m_guard.State() != TransmitGuard::Keyed::Nothing;
    if (keyed == m_keyedShown)
        return;
    m_keyedShown = keyed;
    emit keyedChanged(keyed);
}

void LinkWorker::Close()
{
    // A connect in progress is given up: its result is never reported.
    dropConnecting();
    m_attempt = 0;
    m_addresses.clear();
    m_closeWatch.Stop();
    m_deadline.stop();
    const bool keyed = m_guard.State() != TransmitGuard::Keyed::Nothing;
    m_guard.Clear();
    CrashStop::Disarm();
    m_closed = true;
    publishKeyed();
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // Nobody is left to end a transmission this link keyed: it ends before the link.
        if (keyed)
            socket->write(StopTransmit.toLatin1() + "\r\n");
        // Read what is still waiting (closing a socket with unread input resets the
        // connection, which can cost the radio the last line we sent), then close
        // gracefully so that last line, often the stop-transmit command, arrives.
        socket->readAll();
        socket->flush();
        socket->disconnectFromHost();
    }
    letGo(socket);
}

// A closing socket lives on until the radio has closed its side, or CloseLimitMs.
void LinkWorker::letGo(QTcpSocket *socket)
{
    ++m_closingSockets;
    connect(socket, &QObject::destroyed, this, &LinkWorker::socketGone);
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(CloseLimitMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

void LinkWorker::socketGone()
{
    --m_closingSockets;
    if (m_closingSockets == 0)
        releasePlayed();
    if (m_shuttingDown && m_closingSockets == 0)
        thread()->quit();
}

void LinkWorker::Shutdown()
{
    Close();
    m_shuttingDown = true;
    if (m_closingSockets == 0)
        thread()->quit();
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
