#pragma once

#include "radio/BoundedInput.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

class LinkWorker;

// The radio link: one TCP connection to the K4's remote-control port.
//
// Used from the user-interface thread; the socket itself lives in a worker thread of the
// link's own (LinkWorker), so that a transmission ends on time whatever that thread is
// doing. Lines are handed to the worker in the order they are written and go out at once.
// Connect blocks the calling thread (name resolution through the system resolver, then at
// most ConnectTimeout ms for the connection) without processing events, like the link the
// program was designed around. Nothing here throws: failures come back as return values
// with a readable error text.
//
// Signals: connected() fires inside a successful Connect, disconnected() only when
// Disconnect closes a connection that is still open, and lost() once when the link is
// found closed by the radio or a write fails, so the window can show it as closed.
// inputDropped() fires once per connection, the first time input had to be dropped.
// transmitCut() fires when the link ended a transmission itself because it ran past its
// time (see WriteLn); TakeTransmitCut() tells the same without waiting for the signal.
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

    enum class Failure
    {
        None,
        HostNotFound, // the name did not resolve
        Refused,
        TimedOut,
        Other
    };

    // Resolves Host (IPv4 only, the first address) and connects. On failure returns
    // false and puts the reason, in a few plain words, into *error.
    bool Connect(QString *error = nullptr);
    // Why the last Connect failed.
    Failure LastFailure() const { return m_failure; }
    // The address Host resolved to for the last successful Connect, as text.
    QString Address() const { return m_address; }
    // True while the connection is open or arrived bytes are still buffered.
    bool Connected();
    // Sends what was written before, then closes; waits for both.
    void Disconnect();

    // Sends `line` followed by CR LF, one byte per character, "?" for anything above
    // 0x7F. A line that keys the radio ("TU2;", or Morse with "KY ") may keep it keyed
    // for `keyedMs` and a margin (TransmitGuard); after that the link sends the
    // stop-transmit line itself. Returns false (and reports the link lost) when the link
    // is known to be closed; a write that fails later reports it through lost().
    bool WriteLn(const QString &line, int keyedMs = 0);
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
    void disconnected();
    void lost();
    void inputDropped();
    void transmitCut();

private:
    void noticeClosed();
    void closeLink();

    QThread m_thread;
    LinkWorker *m_worker;
    Failure m_failure = Failure::None;
    QString m_address;
    bool m_open = false; // we consider the link open (Connect succeeded, not yet closed)
    bool m_keyedSinceConnect = false;
};
