#include "radio/TcpClient.h"

#include "radio/TransmitGuard.h"
#include "util/CrossThread.h"
#include "util/WineTimerWake.h"

#include <QSemaphore>

#include <memory>

TcpClient::TcpClient(QObject *parent) : QObject(parent), m_worker(new LinkWorker)
{
    qRegisterMetaType<LinkFailure>();
    m_thread.setObjectName(QStringLiteral("radio link"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(
        &m_thread, &QThread::finished, this, [] { ThreadEnds(); }, Qt::DirectConnection);
    // The worker's signals come in its own thread and are passed on in this one through
    // RunInThreadOf, which declares the hand-off to ThreadSanitizer: a queued signal's
    // arguments would be copied inside Qt, out of the sanitizer's sight. In order, as
    // queued signals would be.
    const auto passOn = [this](auto handler) {
        return [this, handler](const auto &...args) {
            RunInThreadOf(
                this, [this, handler, args...] { (this->*handler)(args...); },
                Qt::QueuedConnection);
        };
    };
    connect(m_worker, &LinkWorker::opened, this, passOn(&TcpClient::opened), Qt::DirectConnection);
    connect(m_worker, &LinkWorker::openFailed, this, passOn(&TcpClient::openFailed),
            Qt::DirectConnection);
    connect(m_worker, &LinkWorker::lost, this, passOn(&TcpClient::noticeClosed),
            Qt::DirectConnection);
    connect(m_worker, &LinkWorker::keyedChanged, this, passOn(&TcpClient::keyedChanged),
            Qt::DirectConnection);
    connect(m_worker, &LinkWorker::inputDropped, this, passOn(&TcpClient::inputDropped),
            Qt::DirectConnection);
    connect(m_worker, &LinkWorker::transmitCut, this, passOn(&TcpClient::transmitCut),
            Qt::DirectConnection);
    // The transmit guard's deadline is a precise timer in the link's thread.
    connect(&m_thread, &QThread::started, m_worker,
            [worker = m_worker] { KeepTimersAwakeUnderWine(worker); });
    m_thread.start();
}

TcpClient::~TcpClient()
{
    // The worker closes the link (its last line and a keyed radio's stop line still go
    // out) and ends its thread once the socket is gone, within its close limit.
    RunInThreadOf(
        m_worker, [worker = m_worker] { worker->Shutdown(); }, Qt::QueuedConnection);
    m_thread.wait();
    // What the link's thread posted here and this object never took is deleted here.
    ThreadEnded();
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

void TcpClient::Connect()
{
    Disconnect();
    m_state = State::Connecting;
    m_keyedSinceConnect = false;
    m_address.clear();
    m_failure = Failure::None;
    m_error.clear();
    const quint64 attempt = ++m_attempt;
    RunInThreadOf(
        m_worker,
        [worker = m_worker, attempt, host = Host, port = Port, timeout = ConnectTimeout] {
            worker->Open(attempt, host, port, timeout);
        },
        Qt::QueuedConnection);
}

void TcpClient::opened(quint64 attempt, const QString &address)
{
    if (attempt != m_attempt || m_state != State::Connecting)
        return;
    m_state = State::Open;
    m_address = address;
    emit connected();
}

void TcpClient::openFailed(quint64 attempt, LinkFailure failure, const QString &error)
{
    if (attempt != m_attempt || m_state != State::Connecting)
        return;
    m_state = State::Closed;
    m_failure = failure;
    m_error = error;
    emit connectFailed(error);
}

void TcpClient::noticeClosed()
{
    // A loss reported before a Disconnect or a new attempt belongs to a link given up.
    if (m_state != State::Open || !m_worker->IsClosed())
        return;
    m_state = State::Lost;
    emit lost();
}

bool TcpClient::Connected() const
{
    if (m_state == State::Open && !m_worker->IsClosed())
        return true;
    // What the radio said before it closed the link is still to be read.
    return (m_state == State::Open || m_state == State::Lost) && !m_worker->InputIsEmpty();
}

bool TcpClient::WasLost() const
{
    // Also before lost() has come round: the worker has found it closed already.
    return m_state == State::Lost || (m_state == State::Open && m_worker->IsClosed());
}

bool TcpClient::LostWhileCarrier() const
{
    return m_state != State::Closed && m_state != State::Connecting && m_worker->LostWhileCarrier();
}

void TcpClient::Disconnect()
{
    // Open as far as anyone here was told: a loss not yet reported is a close now.
    const bool wasOpen = m_state == State::Open;
    const bool busy = m_state != State::Closed;
    m_state = State::Closed;
    // Queued behind every line written before, so those still go out first.
    if (busy)
        RunInThreadOf(
            m_worker, [worker = m_worker] { worker->Close(); }, Qt::QueuedConnection);
    if (wasOpen)
        emit disconnected();
}

bool TcpClient::WriteLn(const QString &line, int keyedMs)
{
    if (m_state != State::Open || m_worker->IsClosed())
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

bool TcpClient::PlayBeforeExit(const QList<PacedLine> &lines)
{
    if (m_state != State::Open || m_worker->IsClosed())
        return false;
    QList<PlayedLine> played;
    int limitMs = LinkWorker::CloseLimitMs + 1000;
    for (const PacedLine &line : lines) {
        played.append({line.line.isEmpty() ? QByteArray() : EncodeLine(line.line), line.keyedMs,
                       line.pauseMs});
        limitMs += qMax(line.pauseMs, 0);
    }
    m_state = State::Closed;
    auto done = std::make_shared<QSemaphore>();
    RunInThreadOf(
        m_worker, [worker = m_worker, played, done] { worker->PlayThenClose(played, done); },
        Qt::QueuedConnection);
    return done->tryAcquire(1, limitMs);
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
