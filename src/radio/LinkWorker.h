#pragma once

#include "radio/BoundedInput.h"
#include "radio/TransmitGuard.h"
#include "util/WineCloseWatch.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QTimer>

#include <atomic>

class QTcpSocket;

// The socket of the radio link and the transmit guard, in a thread of their own.
//
// The window's thread can be held for any length of time (a drag, a modal loop, a slow
// handler); this thread never is, so a carrier still ends at its deadline: when a keyed
// line's time and margin pass with no line that ends it, the worker itself writes the
// stop-transmit line and reports transmitCut().
//
// Open, Write and Close run in the worker's thread (the link queues them there, in order);
// the input and the two flags may be read from any thread.
class LinkWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype ReadChunk = 64 * 1024;

    explicit LinkWorker(QObject *parent = nullptr);
    ~LinkWorker() override;

    // Worker thread.
    bool Open(const QHostAddress &address, quint16 port, int timeoutMs,
              QAbstractSocket::SocketError *error, QString *errorText);
    void Write(const QByteArray &bytes, int keyedMs);
    void Close();

    // Any thread.
    bool IsClosed() const { return m_closed; }
    bool InputIsEmpty() const;
    QByteArray TakeInput();
    void ExpectAnswer(const QByteArray &command);
    // True once after the guard cut a transmission.
    bool TakeTransmitCut() { return m_transmitCut.exchange(false); }

signals:
    void lost();
    void inputDropped();
    void transmitCut();

private:
    void readArrived();
    void onDisconnected();
    void markClosed();
    void armGuard();
    void onDeadline();

    QTcpSocket *m_socket = nullptr;
    QTimer m_deadline;
    WineCloseWatch m_closeWatch;
    QElapsedTimer m_clock;
    TransmitGuard m_guard;

    mutable QMutex m_inputLock;
    BoundedInput m_input;
    std::atomic_bool m_closed{true};
    std::atomic_bool m_transmitCut{false};
};
