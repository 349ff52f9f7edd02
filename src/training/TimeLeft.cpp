#include "training/TimeLeft.h"

#include <algorithm>

qint64 PausesMs(const QList<BandStep> &steps)
{
    qint64 total = 0;
    for (const BandStep &step : steps)
        total += step.pauseMs;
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
