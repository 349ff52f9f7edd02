#include "util/WineCloseWatch.h"

#include "util/WineTimerWake.h"

#include <QAbstractSocket>

WineCloseWatch::WineCloseWatch(QObject *parent) : QObject(parent), m_timer(this)
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->waitForReadyRead(0);
    });
}

void WineCloseWatch::Watch(QAbstractSocket *socket)
{
    m_socket = socket;
    if (RunningUnderWine() && !m_timer.isActive())
        m_timer.start(50);
}

void WineCloseWatch::Stop()
{
    m_timer.stop();
    m_socket = nullptr;
}
