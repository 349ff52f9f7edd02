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
// flood), and the input buffer keeps at most MaxInput bytes; what arrives while it is full
// is dropped. The oldest bytes are the ones kept, because an awaited answer follows its
// query: DiscardInput before sending a query makes room for it.
class TcpClient : public QObject
{
    Q_OBJECT
public:
    explicit TcpClient(QObject *parent = nullptr);
    ~TcpClient() override;

    QString Host;
    quint16 Port = 9200;
    int ConnectTimeout = 2000;
    static constexpr qint64 MaxInput = 16 * 1024;
    static constexpr qint64 ReadChunk = 64 * 1024;

    // Resolves Host (IPv4 only, the first address) and connects. On failure returns
    // false and puts the reason into *error.
    bool Connect(QString *error = nullptr);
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
    // Empties the input buffer and what the socket holds: output from before a query
    // cannot be its answer.
    void DiscardInput();
    // Bytes dropped on this connection because the input buffer was full.
    qint64 DroppedBytes() const { return m_dropped; }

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
    QByteArray m_input;
    qint64 m_dropped = 0;
    bool m_open = false; // we consider the link open (Connect succeeded, not yet closed)
};
