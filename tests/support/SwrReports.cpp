#include "support/SwrReports.h"

StopReadings Readings(int count, int lastSwr, int lowestSwr, int forward)
{
    StopReadings r;
    r.count = count;
    r.lastSwrTenths = lastSwr;
    r.lowestSwrTenths = lowestSwr;
    r.lastForwardRaw = forward;
    return r;
}

SwrReport SmallSwrReport()
{
    SwrReport report =
        SwrReport::Planned({3, 5}, 20, QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC));
    report.Record(0, Readings(9, 20, 11, 95), PowerScale::TenthsOfWatt, false);
    report.Record(1, Readings(12, 105, 90, 30), PowerScale::Watts, false);
    report.Record(2, Readings(2, 40, 38, 30), PowerScale::Watts, true);
    report.Record(5, Readings(57, 13, 12, 30), PowerScale::Watts, false);
    report.Record(6, Readings(40, 21, 19, 29), PowerScale::Watts, false);
    return report;
}
