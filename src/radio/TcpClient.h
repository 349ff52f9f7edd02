#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

// The radio link: one TCP connection to the K4's remote-control port.
//
// Runs on the user-interface thread. Connect blocks that thread (name resolution through
// the system resolver, then at most ConnectTimeout ms for the connection) without
// processing events, like the link the program was designed around. Nothing here
// throws: failures come back as return values with a readable error text.
//
// Signals: connected() fires inside a successful Connect, disconnected() only when
// Disconnect closes a connection that is still open, and lost() once when the link is
// found closed by the radio or a write fails, so the window can show it as closed.
// inputDropped() fires once per connection, the first time output had to be dropped.
//
// Memory stays bounded whatever the radio sends: arrived bytes are moved out of the socket
// as they come (at most ReadChunk at a time, so the event loop keeps turning under a
// flood), and the input buffer takes at most MaxInput bytes. Once it is full, what arrives
// is read frame by frame (a frame ends in ";") and dropped, except short frames that
// answer the query named by ExpectAnswer: those are still kept, whole, so a flood neither
// grows memory nor costs the program the answer it waits for.
class TcpClient : public QObject
{
    Q_OBJECT
public:
    explicit TcpClient(QObject *parent = nullptr);
    ~TcpClient() override;

    QString Host;
    quint16 Port = 9200;
    int ConnectTimeout = 2000;
    static constexpr qsizetype MaxInput = 16 * 1024;
    static constexpr qsizetype ReadChunk = 64 * 1024;
    // The radio's answers are a dozen characters; a longer frame is never one.
    static constexpr qsizetype MaxAnswerFrame = 32;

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
    // True while the connection is open or arrived bytes are still buffered. Also moves
    // bytes that have arrived into the input buffer, without blocking.
    bool Connected();
    void Disconnect();

    // Sends `line` followed by CR LF, one byte per character, "?" for anything above
    // 0x7F. Returns false (and reports the link lost) when the link is closed or the
    // write fails.
    bool WriteLn(const QString &line);
    bool InputBufferIsEmpty() const { return m_input.isEmpty(); }
    // The buffered input, one character per byte (a byte above 0x7F becomes U+FFFD);
    // empties the buffer.
    QString InputBufferAsString();
    // The query (e.g. "KS;") whose answer is kept even when the input buffer is full.
    void ExpectAnswer(const QString &query);

signals:
    void connected();
    void disconnected();
    void lost();
    void inputDropped();

private:
    void pullArrived();
    void readArrived();
    void keep(const QByteArray &bytes);
    void onSocketDisconnected();
    void reportLost();
    void closeSocket();

    QTcpSocket *m_socket = nullptr;
    void resumeAfterTaking();

    QByteArray m_input;
    QByteArray m_awaited;       // the command an answer starts with ("KS" for "KS;")
    bool m_full = false;        // the input buffer filled up: only answers are kept now
    QByteArray m_frame;         // while full: the frame read so far, if it may be an answer
    bool m_skipFrame = false;   // while full: the frame in progress is too long to be one
    bool m_dropNoticed = false; // inputDropped() was emitted on this connection
    Failure m_failure = Failure::None;
    bool m_open = false; // we consider the link open (Connect succeeded, not yet closed)
};
