#include "training/TimeLeft.h"

#include <algorithm>

int StopPausesMs(int secondsPerStop, int identPauseMs)
{
    return 1000 + secondsPerStop * 1000 + 1000 + identPauseMs + 1000;
}

qint64 RunTimeLeft::Milliseconds() const
{
    const qint64 stop = StopPausesMs(secondsPerStop, identPauseMs);
    qint64 total =
        (setUpDone ? 0 : BandSetUpMs) + stopsLeft * stop + BandWrapUpMs + RunWrapUpMs;
    for (int stops : laterBands)
        total += BandSetUpMs + stops * stop + BandWrapUpMs;
    return total;
}

QString TimeLeftText(qint64 milliseconds)
{
    const qint64 seconds = (std::max<qint64>(milliseconds, 0) + 999) / 1000;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    const QString rest =
        QStringLiteral("%1:%2")
            .arg(hours > 0 ? QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'))
                           : QString::number(minutes))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("Time left: ") +
           (hours > 0 ? QString::number(hours) + QLatin1Char(':') + rest : rest);
}
