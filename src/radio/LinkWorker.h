#pragma once

#include "radio/BoundedInput.h"
#include "radio/TransmitGuard.h"
#include "util/WineCloseWatch.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <memory>

class QHostInfo;
class QSemaphore;
class QTcpSocket;

// Why a connection could not be made.
enum class LinkFailure
{
    None,
    HostNotFound, // the name did not resolve
    Refused,
    TimedOut,
    Other
};

// A line the worker plays by itself: its bytes as they go out, how long they may keep the
// radio keyed, and the pause after them (no bytes: a pause alone).
struct PlayedLine
{
    QByteArray bytes;
    int keyedMs = 0;
    int pauseMs = 0;
};

// The socket of the radio link and the transmit guard, in a thread of their own.
//
// The window's thread can be held for any length of time (a drag, a modal loop, a slow
// handler); this thread never is, so a carrier still ends at its deadline: when a keyed
// line's time and margin pass with no line that ends it, the worker itself writes the
// stop-transmit line and reports transmitCut().
//
// Nothing here blocks its thread either: the name lookup, the connect and the close each
// finish by a signal or a timer. Open, Write and Close run in the worker's thread (the link
// queues them there, in order); the input and the state flags may be read from any thread.
// The worker is the one owner of the link's state: open or closed, what is keyed now, and
// whether anything was keyed since the link opened.
class LinkWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype ReadChunk = 64 * 1024;
    // How long a closing link may take to say goodbye before it is dropped.
    static constexpr int CloseLimitMs = 1000;

    explicit LinkWorker(QObject *parent = nullptr);
    ~LinkWorker() override;

    // Worker thread.
    // Resolves `host` (a literal address skips the lookup) and connects to the addresses
    // the resolver gives, IPv4 ones first, each within `timeoutMs`, until one answers.
    // Ends in opened(attempt, address) or openFailed(attempt, ...).
    void Open(quint64 attempt, const QString &host, quint16 port, int timeoutMs);
    void OpenAddresses(quint64 attempt, const QList<QHostAddress> &addresses, quint16 port,
                       int timeoutMs);
    void Write(const QByteArray &bytes, int keyedMs);
    // A keyed radio gets the stop-transmit line first; then the link closes gracefully, and
    // is dropped if the radio has not closed its side within CloseLimitMs. Also gives up a
    // connect in progress.
    void Close();
    // Close, then ends the worker's thread once the closing socket is gone.
    void Shutdown();
    // Writes `lines` with their pauses, on this thread's own timers, then closes; releases
    // `done` once the closing socket is gone. A link found closed on the way ends it early.
    void PlayThenClose(const QList<PlayedLine> &lines, const std::shared_ptr<QSemaphore> &done);

    // Any thread.
    bool IsClosed() const { return m_closed; }
    // The link was found closed while a TUNE carrier was keyed.
    bool LostWhileCarrier() const { return m_lostWhileCarrier; }
    bool InputIsEmpty() const;
    QByteArray TakeInput();
    void ExpectAnswer(const QByteArray &command);
    // True once after the guard cut a transmission.
    bool TakeTransmitCut() { return m_transmitCut.exchange(false); }

signals:
    void opened(quint64 attempt, const QString &address);
    void openFailed(quint64 attempt, LinkFailure failure, const QString &error);
    void lost();
    // Something is keyed (a carrier or Morse), or nothing is any more.
    void keyedChanged(bool keyed);
    void inputDropped();
    void transmitCut();

private:
    void prepare(quint64 attempt, quint16 port, int timeoutMs);
    void resolved(const QHostInfo &info);
    void tryNextAddress();
    void connectFailed(LinkFailure failure, const QString &why);
    void onConnected();
    void failOpen(LinkFailure failure, const QString &error);
    void dropConnecting();
    void readArrived();
    void onDisconnected();
    void markClosed();
    void armGuard();
    void onDeadline();
    void publishKeyed();
    void letGo(QTcpSocket *socket);
    void socketGone();
    void playNext();
    void releasePlayed();

    QTcpSocket *m_socket = nullptr;
    QTimer m_deadline;
    WineCloseWatch m_closeWatch;
    QElapsedTimer m_clock;
    TransmitGuard m_guard;
    bool m_keyedShown = false;

    // A connect in progress.
    quint64 m_attempt = 0;
    QList<QHostAddress> m_addresses; // still to try
    QHostAddress m_current;
    LinkFailure m_lastFailure = LinkFailure::None;
    quint16 m_port = 0;
    int m_timeoutMs = 0;
    QTcpSocket *m_connecting = nullptr;
    QTimer m_connectLimit;
    QStringList m_failures;
    // A refusal's reason names its address: the addresses came from a name, or were
    // several. One typed address is named by the failure's line already.
    bool m_nameEachAddress = false;

    int m_closingSockets = 0;
    bool m_shuttingDown = false;

    // A sequence played before the program exits.
    QList<PlayedLine> m_playing;
    QTimer m_playPause;
    std::shared_ptr<QSemaphore> m_played;

    mutable QMutex m_inputLock;
    BoundedInput m_input;
    std::atomic_bool m_closed{true};
    std::atomic_bool m_transmitCut{false};
    std::atomic_bool m_keyedSinceOpen{false};
    std::atomic_bool m_lostWhileCarrier{false};
};

Q_DECLARE_METATYPE(LinkFailure)
