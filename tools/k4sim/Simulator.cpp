/*
 * Plays the radio's side of a TCP link. Bytes from the current client collect in m_pending, are
 * cut into commands, carried out on m_radio by handle(), and answered through m_queue, which
 * pump() empties onto the socket as each entry falls due. One-shot timers drive delayed writes,
 * the carrier limit and the meter frames; detachClient() is the one way a link ends, and it leaves
 * the carrier as it was. m_mutex guards the records and radio state that other threads read.
 * addLine() takes that mutex itself, so nothing may call note(), warn() or state() while holding
 * it.
 */
#include "Simulator.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTime>

#include <algorithm>
#include <cstdio>

namespace k4sim {

namespace {

// A client that never sends ';' must not grow the buffer without bound.
constexpr qsizetype MaxPendingBytes = 4096;

QString timestamp()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}

// Bytes as a readable line: control characters and anything above 0x7E are escaped.
QString printable(const QByteArray &bytes)
{
    QString out;
    for (const char ch : bytes) {
        // Where char is signed, byte 0xE9 would otherwise widen to ffffffe9 and print eight digits
        // instead of two.
        const auto b = static_cast<unsigned char>(ch);
        // The backslash is doubled too, so a real byte 0x01 (\x01) reads differently from those
        // four characters sent as text (\\x01).
        if (b == '\r')
            out += QLatin1String("\\r");
        else if (b == '\n')
            out += QLatin1String("\\n");
        else if (b == '\\')
            out += QLatin1String("\\\\");
        else if (b < 0x20 || b > 0x7E)
            out += QStringLiteral("\\x%1").arg(uint(b), 2, 16, QLatin1Char('0'));
        else
            out += QLatin1Char(char(b));
    }
    return out;
}

} // namespace

// The server and the timers are children of this object, so moveToThread() takes them along with
// it.
Simulator::Simulator(const Options &options, QObject *parent)
    : QObject(parent), m_options(options), m_server(new QTcpServer(this)), m_sendTimer(this),
      m_carrierTimer(this), m_unsolicitedTimer(this), m_meterTimer(this), m_closeWatch(this),
      m_tuner(options.tunerSettleMs, options.neverMatchKHz)
{
    m_radio.keyerSpeed = options.keyerSpeed;
    m_radio.tuneLp = options.tuneLp;
    m_radio.tuneLpMin = options.tuneLpMin;
    m_radio.tuneLpMax = options.tuneLpMax;
    m_radio.vox = options.vox;
    m_radio.frequencyHz = options.frequencyHz;
    m_radio.band = options.band;
    m_radio.mode = options.mode;
    // Every due time in m_queue, and m_lastDue, is in milliseconds of this clock.
    m_clock.start();

    m_sendTimer.setSingleShot(true);
    m_carrierTimer.setSingleShot(true);
    connect(&m_sendTimer, &QTimer::timeout, this, &Simulator::pump);
    connect(&m_carrierTimer, &QTimer::timeout, this, &Simulator::onCarrierTooLong);
    m_meterTimer.setSingleShot(true);
    connect(&m_meterTimer, &QTimer::timeout, this, &Simulator::sendMeterFrame);
    // This timer repeats and runs on between clients, so each tick checks that there is a link and
    // that it is not closing.
    connect(&m_unsolicitedTimer, &QTimer::timeout, this, [this] {
        if (m_socket && !m_closing)
            queue(m_options.unsolicited, 0);
    });
    connect(m_server, &QTcpServer::newConnection, this, &Simulator::onNewConnection);
}

Simulator::~Simulator() = default;

bool Simulator::listen()
{
    // Checked first, so a refused address leaves an existing transcript file untouched.
    if (!m_options.address.isLoopback()) {
        m_error = QStringLiteral("refusing to listen on %1: only loopback addresses are allowed")
                      .arg(m_options.address.toString());
        return false;
    }
    // The isOpen() test lets listen() be tried again after a failed port without emptying the
    // transcript.
    if (!m_options.transcriptFile.isEmpty() && !m_transcriptFile.isOpen()) {
        m_transcriptFile.setFileName(m_options.transcriptFile);
        if (!m_transcriptFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            m_error = QStringLiteral("cannot write the transcript %1: %2")
                          .arg(m_options.transcriptFile, m_transcriptFile.errorString());
            return false;
        }
    }
    if (!m_server->listen(m_options.address, m_options.port)) {
        m_error = m_server->errorString();
        return false;
    }
    {
        // With port 0 in the options, the number the system picked is known only now.
        QMutexLocker lock(&m_mutex);
        m_port = m_server->serverPort();
    }
    if (!m_options.unsolicited.isEmpty() && m_options.unsolicitedEveryMs > 0)
        m_unsolicitedTimer.start(m_options.unsolicitedEveryMs);
    note(QStringLiteral("listening on %1:%2")
             .arg(m_server->serverAddress().toString())
             .arg(m_server->serverPort()));
    return true;
}

QString Simulator::errorString() const
{
    return m_error;
}

// The radio state is not reset here: a carrier that was on stays on, which is what the last check
// reports.
void Simulator::shutdown()
{
    m_unsolicitedTimer.stop();
    m_carrierTimer.stop();
    m_meterTimer.stop();
    if (m_server->isListening())
        m_server->close();
    // The warning is turned off for this call because the one below covers a carrier with or
    // without a client.
    detachClient(QStringLiteral("closed: the simulator stops"), Close::Abort, false);
    // Sockets still finishing a graceful close.
    const auto sockets = m_server->findChildren<QTcpSocket *>();
    // Deleted directly, since deleteLater() needs an event loop that may not run again.
    // detachClient() has already cleared m_socket, so no pointer to them is left behind.
    for (QTcpSocket *s : sockets) {
        s->abort();
        delete s;
    }
    if (state().isTransmitting())
        warn(QStringLiteral("the simulator stops while still transmitting"));
}

// Answers still in the queue are thrown away, unlike a close through closeAfterCommands, which
// sends them first.
void Simulator::dropClient()
{
    detachClient(QStringLiteral("dropped by the radio"), Close::Abort);
}

// If several clients are waiting, each replaces the one before and the last keeps the link.
void Simulator::onNewConnection()
{
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        // Must come before m_socket and m_clientId change, as it closes the old socket and names
        // the old client in the transcript.
        detachClient(QStringLiteral("replaced by a new client"), Close::Abort);
        m_socket = s;
        {
            QMutexLocker lock(&m_mutex);
            m_clientId = ++m_clientCount;
            m_clientConnected = true;
        }
        // The socket is its own receiver here, so this connection survives detachClient(), which
        // cuts only those to the simulator.
        connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QIODevice::readyRead, this, &Simulator::onReadyRead);
        connect(s, &QAbstractSocket::disconnected, this, &Simulator::onDisconnected);
        note(QStringLiteral("client %1 connected from %2:%3")
                 .arg(m_clientId)
                 .arg(s->peerAddress().toString())
                 .arg(s->peerPort()));
        // Bytes that came in before readyRead was connected would otherwise wait until the client
        // sent more.
        if (s->bytesAvailable() > 0)
            onReadyRead();
    }
    // A radio that never noticed a close Wine kept from it would keep a closed client forever.
    m_closeWatch.Watch(m_socket);
}

void Simulator::onReadyRead()
{
    // Kept in a local because handling a command can end the link and change m_socket.
    QTcpSocket *s = m_socket;
    if (!s)
        return;
    const QByteArray data = s->readAll();
    if (data.isEmpty())
        return;
    {
        // Recorded before the closing test, so received() also holds bytes the radio then ignores.
        QMutexLocker lock(&m_mutex);
        m_received += data;
    }
    // Once the radio has decided to close the link it no longer listens.
    if (m_closing)
        return;
    m_pending += data;
    const QStringList texts = SplitCommands(m_pending);
    for (const QString &text : texts) {
        handle(text);
        // The rest of the batch is dropped with the link: when closeAfterCommands is 2 and three
        // commands arrive together, the third shows in received() but not in commands().
        if (m_socket != s || m_closing)
            return;
    }
    // Exactly 4096 waiting bytes are kept; one more discards them all.
    if (m_pending.size() > MaxPendingBytes) {
        warn(QStringLiteral("discarding %1 bytes that end in no ';'").arg(m_pending.size()));
        m_pending.clear();
    }
}

// Unread bytes are handled first, so a command sent just before the client closed still takes
// effect. That may itself detach the client, in which case the call below finds no socket and does
// nothing.
void Simulator::onDisconnected()
{
    if (m_socket && m_socket->bytesAvailable() > 0)
        onReadyRead();
    detachClient(QStringLiteral("disconnected"), Close::Abort);
}

void Simulator::handle(const QString &text)
{
    const Command command = Command::parse(text);
    QByteArray answer;
    Tune before;
    Tune after;
    bool meterBefore;
    bool meterAfter;
    {
        // Recording and carrying out share one lock, so a thread that sees the command in
        // commands() also sees its effect in state(). Transcript lines, warnings and the answer
        // come later and may not be there yet.
        QMutexLocker lock(&m_mutex);
        m_commands << text + QLatin1Char(';');
        before = m_radio.tune;
        meterBefore = m_radio.meterData;
        // Refused as the radio refuses what it cannot parse (Error Checking).
        if (IsChosen(m_options.refuse, command))
            answer = m_options.refuseBare ? QByteArrayLiteral("?;")
                                          : text.toLatin1() + QByteArrayLiteral("?;");
        else
            answer = Execute(m_radio, command);
        after = m_radio.tune;
        meterAfter = m_radio.meterData;
    }
    addLine(timestamp() + QLatin1String(" <- ") + printable(text.toLatin1() + ';'), false);
    // An empty answer means the text was taken; a refused one is not warned about.
    if (command.name == QLatin1String("KY") && !command.isQuery() && answer.isEmpty() &&
        before != Tune::Off)
        warn(QStringLiteral("Morse text while the TUNE carrier is still on: %1;").arg(text));
    // Goes before meterChanged(), as it sets the clock and segment from which the meter frames get
    // their SWR.
    if (before != after)
        carrierChanged(before, after);
    if (before != after || meterBefore != meterAfter)
        meterChanged();

    // The command has been carried out either way; only its answer is held back. With
    // unansweredTimes at 2, the first two "KS;" get nothing and the third is answered. The count
    // is not reset by a new link or by clear().
    bool unanswered = m_options.unanswered.contains(text + QLatin1Char(';'));
    if (unanswered && m_options.unansweredTimes > 0)
        unanswered = ++m_unansweredCount[text] <= m_options.unansweredTimes;
    if (!answer.isEmpty() && !m_options.noReplies && !unanswered)
        queueAnswer(answer);

    ++m_commandsOnLink;
    if (m_options.closeAfterCommands > 0 && m_commandsOnLink >= m_options.closeAfterCommands) {
        note(QStringLiteral("closing the link after %1 commands").arg(m_commandsOnLink));
        // Set before pump(), which closes the link at once if the queue is empty, or else after
        // the last delayed answer.
        m_closing = true;
        pump();
    }
}

// Expects before and after to differ. A change between TUNE and TUNE LP is still the same carrier:
// clock, limit, segment and frame count run on.
void Simulator::carrierChanged(Tune before, Tune after)
{
    if (after == Tune::Full)
        warn(QStringLiteral("TU1; keys a FULL-POWER TUNE carrier"));
    if (before == Tune::Off) {
        note(after == Tune::Full ? QStringLiteral("carrier on (TUNE)")
                                 : QStringLiteral("carrier on (TUNE LP)"));
        m_carrierClock.start();
        if (m_options.maxCarrierMs > 0)
            m_carrierTimer.start(m_options.maxCarrierMs);
        // Fixed for the whole carrier, even if the frequency changes meanwhile; 14025300 Hz gives
        // 14025.
        m_carrierSegmentKHz = state().frequencyHz / 1000;
        m_meterFrames = 0;
    } else if (after == Tune::Off) {
        m_carrierTimer.stop();
        note(QStringLiteral("carrier off after %1 ms").arg(m_carrierClock.elapsed()));
        if (m_meterFrames > 0 && m_options.badMeterFrames)
            note(QStringLiteral("sent %1 TX meter frames, none of them a reading")
                     .arg(m_meterFrames));
        else if (m_meterFrames > 0)
            note(QStringLiteral("sent %1 TX meter frames, the last with SWR %2.%3")
                     .arg(m_meterFrames)
                     .arg(m_lastMeterSwr / 10)
                     .arg(m_lastMeterSwr % 10));
    }
}

void Simulator::meterChanged()
{
    const RadioState radio = state();
    if (!radio.isTransmitting() || !radio.meterData || m_options.noMeter) {
        m_meterTimer.stop();
        return;
    }
    // A running timer is left alone, so a change during the carrier does not put off the next
    // frame.
    if (!m_meterTimer.isActive())
        m_meterTimer.start(nextMeterInterval());
}

int Simulator::nextMeterInterval()
{
    // bounded() excludes its upper end, hence the + 1: 100 and 200 give 100 to 200 ms. A maximum
    // below the minimum counts as equal to it, and the minimum is at least 1 ms.
    const int low = std::max(m_options.meterMinMs, 1);
    return int(m_random.bounded(low, std::max(m_options.meterMaxMs, low) + 1));
}

void Simulator::sendMeterFrame()
{
    const RadioState radio = state();
    // Returning without restarting the timer ends the series until meterChanged() starts it again.
    if (!radio.isTransmitting() || !radio.meterData)
        return;
    // The tuner learns a match only through this call, so it is made for bad frames too.
    m_lastMeterSwr = m_tuner.Swr(m_carrierSegmentKHz, m_carrierClock.elapsed());
    queue(m_options.badMeterFrames ? BadMeterFrame(m_meterFrames)
                                   : MeterFrame(0, 0, radio.meterForward(), m_lastMeterSwr),
          0, false);
    ++m_meterFrames;
    m_meterTimer.start(nextMeterInterval());
}

// Only warns: the carrier stays on. The timer fires once, so each carrier gets at most one such
// warning.
void Simulator::onCarrierTooLong()
{
    if (state().isTransmitting()) {
        warn(QStringLiteral("carrier has lasted longer than %1 ms and is still on")
                 .arg(m_options.maxCarrierMs));
    }
}

void Simulator::queueAnswer(QByteArray answer)
{
    if (m_options.unsolicitedBeforeReply)
        answer.prepend(m_options.unsolicited);
    if (m_options.unsolicitedAfterReply)
        answer.append(m_options.unsolicited);
    // Cut after the unsolicited bytes are added, so the break may fall inside them. "KS020;" alone
    // goes out as "KS0", then "20;" splitGapMs later.
    if (m_options.splitReplies && answer.size() > 1) {
        const qsizetype half = answer.size() / 2;
        queue(answer.left(half), m_options.replyDelayMs);
        queue(answer.mid(half), m_options.replyDelayMs + m_options.splitGapMs);
    } else {
        queue(answer, m_options.replyDelayMs);
    }
}

void Simulator::queue(const QByteArray &bytes, int delayMs, bool inTranscript)
{
    // Without a client the bytes are dropped, not kept for the next one.
    if (!m_socket || bytes.isEmpty())
        return;
    // Never let a later write overtake an earlier one.
    const qint64 due = std::max(m_clock.elapsed() + std::max(delayMs, 0), m_lastDue);
    // Due times never decrease along the queue, so pump() need only look at its head. If a second
    // half is due at 150, an answer queued at 110 without delay is also due at 150 and follows it.
    m_lastDue = due;
    m_queue.append({due, bytes, inTranscript});
    pump();
}

void Simulator::pump()
{
    const qint64 now = m_clock.elapsed();
    while (!m_queue.isEmpty() && m_queue.first().due <= now) {
        const Outgoing out = m_queue.takeFirst();
        write(out.bytes, out.inTranscript);
    }
    if (!m_queue.isEmpty()) {
        // One timer serves the whole queue, set for its head; the loop above ended because that is
        // still in the future.
        m_sendTimer.start(int(m_queue.first().due - now));
        return;
    }
    if (m_closing)
        detachClient(QStringLiteral("closed by the radio"), Close::Gracefully);
}

void Simulator::write(const QByteArray &bytes, bool inTranscript)
{
    if (!m_socket)
        return;
    m_socket->write(bytes);
    {
        // Meter frames are recorded in sent() as well, though they stay out of the transcript.
        QMutexLocker lock(&m_mutex);
        m_sent += bytes;
    }
    if (inTranscript)
        addLine(timestamp() + QLatin1String(" -> ") + printable(bytes), false);
}

void Simulator::detachClient(const QString &why, Close how, bool warnIfTransmitting)
{
    QTcpSocket *s = m_socket;
    if (!s)
        return;
    // The member is cleared and the signals are cut before the socket closes, because abort() can
    // emit disconnected at once and would lead back in here through onDisconnected().
    m_socket = nullptr;
    m_pending.clear();
    m_queue.clear();
    m_sendTimer.stop();
    // Otherwise the next client's first answer could wait for a delay meant for this one.
    m_lastDue = 0;
    m_commandsOnLink = 0;
    m_closing = false;
    disconnect(s, nullptr, this, nullptr);
    {
        QMutexLocker lock(&m_mutex);
        m_clientConnected = false;
    }
    note(QStringLiteral("client %1 %2").arg(m_clientId).arg(why));
    if (warnIfTransmitting && state().isTransmitting())
        warn(QStringLiteral("client %1 %2 while transmitting").arg(m_clientId).arg(why));

    if (how == Close::Gracefully) {
        // Answers already written still reach the client; the socket deletes itself once
        // its close completes.
        s->disconnectFromHost();
    } else {
        s->abort();
    }
    // A socket that was already unconnected emits no further disconnected signal, so its deletion
    // is asked for here; asking twice does no harm.
    if (s->state() == QAbstractSocket::UnconnectedState)
        s->deleteLater();
}

void Simulator::note(const QString &text)
{
    addLine(timestamp() + QLatin1Char(' ') + text, false);
}

void Simulator::warn(const QString &text)
{
    addLine(QLatin1String("WARNING: ") + timestamp() + QLatin1Char(' ') + text, true);
}

void Simulator::addLine(const QString &line, bool isWarning)
{
    {
        // Released before the signal below, since a directly connected slot may call an accessor
        // that takes the same mutex.
        QMutexLocker lock(&m_mutex);
        m_transcript << line;
        if (isWarning)
            m_warnings << line;
    }
    if (m_options.echoTranscriptToStdout) {
        std::fputs(line.toLocal8Bit().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (m_transcriptFile.isOpen()) {
        m_transcriptFile.write(line.toUtf8() + '\n');
        // Flushed line by line, so the file can be followed while the simulator runs.
        m_transcriptFile.flush();
    }
    emit transcriptLine(line);
}

quint16 Simulator::port() const
{
    QMutexLocker lock(&m_mutex);
    return m_port;
}

// The copy is made while the lock is held, so its fields belong together.
RadioState Simulator::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_radio;
}

QStringList Simulator::commands() const
{
    QMutexLocker lock(&m_mutex);
    return m_commands;
}

QByteArray Simulator::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

QByteArray Simulator::sent() const
{
    QMutexLocker lock(&m_mutex);
    return m_sent;
}

QStringList Simulator::transcript() const
{
    QMutexLocker lock(&m_mutex);
    return m_transcript;
}

QStringList Simulator::warnings() const
{
    QMutexLocker lock(&m_mutex);
    return m_warnings;
}

// Counts all clients accepted so far, not those connected now; clear() does not reset it.
int Simulator::clientCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_clientCount;
}

bool Simulator::isClientConnected() const
{
    QMutexLocker lock(&m_mutex);
    return m_clientConnected;
}

// Forgets records only: carrier, settings, client count and the transcript file stay as they are.
void Simulator::clear()
{
    QMutexLocker lock(&m_mutex);
    m_commands.clear();
    m_received.clear();
    m_sent.clear();
    m_transcript.clear();
    m_warnings.clear();
    m_radio.morseTexts.clear();
}

} // namespace k4sim
