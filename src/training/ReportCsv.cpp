#include "training/ReportCsv.h"

#include <QStringList>

QByteArray ReportCsv(const SwrReport &report)
{
    QByteArray csv = "band,frequency_mhz,result,last_swr,lowest_swr,forward_power_w,readings\r\n";
    for (const StopRecord &stop : report.stops) {
        const QStringList cells{stop.Band(),
                                stop.Megahertz(),
                                ResultText(stop.result),
                                SwrText(stop.lastSwrTenths),
                                SwrText(stop.lowestSwrTenths),
                                stop.ForwardWatts(),
                                QString::number(stop.readings)};
        // No cell can hold a comma, a quote or a line break, so none needs quoting.
        csv += cells.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return csv;
}
