#pragma once

#include <QString>

// One line of a sequence the link plays by itself, and the pause after it. An empty line
// is a pause alone.
struct PacedLine
{
    QString line;
    int keyedMs = 0; // how long the line may keep the radio keyed (see TcpClient::WriteLn)
    int pauseMs = 0;
};
