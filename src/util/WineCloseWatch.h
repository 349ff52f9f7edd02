#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QAbstractSocket;

// Under Wine, Qt's Windows socket engine is not always told that the peer closed or reset a
// connection: neither `disconnected` nor an error arrives, and the closed link would go
// unnoticed until the next write. While it watches a socket, and only under Wine, this reads
// the socket every 50 ms, which finds such a close. On Linux and a real Windows it does
// nothing. Lives in the socket's thread.
class WineCloseWatch : public QObject
{
public:
    explicit WineCloseWatch(QObject *parent);
    // Watches `socket` from now on (in place of any other); a deleted socket is let go.
    void Watch(QAbstractSocket *socket);
    void Stop();

private:
    QTimer m_timer;
    QPointer<QAbstractSocket> m_socket;
};
