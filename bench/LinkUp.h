#pragma once

#include "radio/TcpClient.h"

#include <QEventLoop>

// Turns the event loop until the link's connect attempt has its result; true when it is up.
inline bool WaitForAttempt(TcpClient &client)
{
    if (client.Connecting()) {
        QEventLoop loop;
        QObject::connect(&client, &TcpClient::connected, &loop, &QEventLoop::quit);
        QObject::connect(&client, &TcpClient::connectFailed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return client.Connected();
}

inline bool ConnectAndWait(TcpClient &client)
{
    client.Connect();
    return WaitForAttempt(client);
}
