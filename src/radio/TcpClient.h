#pragma once

#include "radio/BoundedInput.h"
#include "radio/LinkWorker.h"
#include "radio/PacedLine.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

// The radio link: one TCP connection to the K4's remote-control port.
//
// Used from the user-interface thread, which it never blocks: the socket lives in a worker
// thread of the link's own (LinkWorker), so that a transmission ends on time whatever that
// thread is doing, and every operation here only hands work to it. Lines are handed over in
// the order they are written and go out at once. Nothing here throws.
//
// Connecting: Connect() starts it and returns at once; the system resolver's lookup runs in
// the background, then each address it gives is tried in turn (IPv4 first, then IPv6),
// each for at most ConnectTimeout ms. The result is one signal: connected(), or
// connectFailed() with the reason in a few plain words (also LastFailure()). Connect() or
// Disconnect() during an attempt gives it up without a signal.
//
// Closing: Disconnect() returns at once; lines written before still go out, a radio this
// link has keyed gets "TU0;LK0;" first, and the connection closes gracefully in the link's
// thread (dropped after LinkWorker::CloseLimitMs). The destructor waits for that, so the
// last line reaches the radio when the program ends.
//
// State, read here without side effects: Connected(), Connecting(),
// WasLost(), KeyedSinceConnect() and LostWhileCarrier() are plain getters. Changes come as
// signals: connected(); disconnected() only when Disconnect closes a connection that is
// still open; lost() once when the link is found closed by the radio or a write fails
// (always from the event loop, never from inside a call here); keyedChanged() whenever a
// carrier or Morse starts or ends as far as the link knows. inputDropped() fires once per
// connection, the first time input had to be dropped. transmitCut() fires when the link
// ended a transmission itself because it ran past its time (see WriteLn);
// TakeTransmitCut() tells the same without waiting for the signal.
//
// A crash while this copy has keyed the radio sends "TU0;LK0;" on the way down (CrashStop).
//
// Memory stays bounded whatever the radio sends (BoundedInput): arrived bytes are moved
// out of the socket as they come, at most ReadChunk at a time, and at most MaxInput bytes
// are kept, plus the answers to the query named by ExpectAnswer.
class TcpClient : public QObject
{
    Q_OBJECT
public:
    explicit TcpClient(QObject *parent = nullptr);
    ~TcpClient() override;

    QString Host;
    quint16 Port = 9200;
    int ConnectTimeout = 2000;
    static constexpr qsizetype MaxInput = BoundedInput::MaxInput;

    using Failure = LinkFailure;

    // Starts connecting to Host (closing any link or attempt first); see above.
    void Connect();
    // Why the last attempt failed, and in words.
    Failure LastFailure() const { return m_failure; }
    QString LastError() const { return m_error; }
    // The address the last connection was made to, as text (Host may name several).
    QString Address() const { return m_address; }
    // An attempt is under way.
    bool Connecting() const { return m_state == State::Connecting; }
    // True while the connection is open, or arrived bytes of it are still buffered.
    bool Connected() const;
    // The last connection was up and then found closed (not closed by Disconnect).
    bool WasLost() const;
    // The connection was lost while a TUNE carrier it keyed was on.
    bool LostWhileCarrier() const;
    // Closes the link or gives up an attempt; returns at once (see above).
    void Disconnect();

    // Sends `line` followed by CR LF, one byte per character, "?" for anything above
    // 0x7F. A line that keys the radio ("TU2;", or Morse with "KY ") may keep it keyed
    // for `keyedMs` and a margin (TransmitGuard); after that the link sends the
    // stop-transmit line itself. Returns false when the link is known to be closed; a
    // write that fails later reports it through lost().
    bool WriteLn(const QString &line, int keyedMs = 0);
    // For a process that is exiting, whose thread runs no timer any more: the link's own
    // thread writes `lines` with their pauses, then closes the link; this waits for that,
    // for at most the pauses and the close's limit and a margin. True when it all went out.
    // The link is closed afterwards, whatever came of it.
    bool PlayBeforeExit(const QList<PacedLine> &lines);
    bool InputBufferIsEmpty() const;
    // The buffered input, one character per byte (a byte above 0x7F becomes U+FFFD);
    // empties the buffer.
    QString InputBufferAsString();
    // The query (e.g. "KS;") whose answer is kept even when the input buffer is full.
    void ExpectAnswer(const QString &query);
    // A line that keys the radio (a carrier or Morse) went out since the last Connect: only
    // then is a stop line at the close this copy's to send. The radio takes several clients,
    // and another program's carrier is not ours to end.
    bool KeyedSinceConnect() const { return m_keyedSinceConnect; }
    // True once after the link cut a transmission that ran past its time.
    bool TakeTransmitCut();

signals:
    void connected();
    void connectFailed(const QString &error);
    void disconnected();
    void lost();
    void keyedChanged(bool keyed);
    void inputDropped();
    void transmitCut();

private:
    enum class State
    {
        Closed,     // never opened, or closed by Disconnect
        Connecting, // an attempt is under way
        Open,
        Lost // found closed by the radio or a failed write
    };
    void opened(quint64 attempt, const QString &address);
    void openFailed(quint64 attempt, LinkFailure failure, const QString &error);
    void noticeClosed();

    QThread m_thread;
    LinkWorker *m_worker;
    State m_state = State::Closed;
    quint64 m_attempt = 0;
    Failure m_failure = Failure::None;
    QString m_error;
    QString m_address;
    bool m_keyedSinceConnect = false;
};
