#include "training/SwrReport.h"

#include "training/BandPlan.h"

QString ResultText(StopResult result)
{
    switch (result) {
    case StopResult::NotReached:
        return QStringLiteral("not reached");
    case StopResult::Matched:
        return QStringLiteral("matched");
    case StopResult::HighSwr:
        return QStringLiteral("high SWR");
    case StopResult::NoReading:
        return QStringLiteral("no reading");
    case StopResult::Skipped:
        return QStringLiteral("skipped");
    case StopResult::Stopped:
        return QStringLiteral("stopped");
    case StopResult::TimedOut:
        return QStringLiteral("timed out");
    case StopResult::Refused:
        return QStringLiteral("refused");
    }
    return QString();
}

StopResult Classify(const StopReadings &readings, int thresholdTenths, bool skipped)
{
    if (skipped)
        return StopResult::Skipped;
    if (readings.count == 0)
        return StopResult::NoReading;
    return readings.lastSwrTenths <= thresholdTenths ? StopResult::Matched : StopResult::HighSwr;
}

QString StopRecord::Band() const
{
    return row >= 1 && row <= BandCount ? QLatin1String(frequency[std::size_t(row - 1)].band)
                                        : QString();
}

QString StopRecord::Megahertz(const QLocale &locale) const
{
    // The run's own formatting, which on 60 m goes by the channel's place in the list.
    const int count = int(BandStops(row).indexOf(hz)) + 1;
    QString mhz;
    QString faText;
    qint32 frequencyHz = hz;
    FormatStrings(mhz, faText, frequencyHz, row, count, locale);
    return mhz;
}

QString StopRecord::ForwardWatts(const QLocale &locale) const
{
    if (!HasReading())
        return QString();
    if (scale == PowerScale::Watts)
        return QString::number(forwardRaw);
    return QString::number(forwardRaw / 10) + locale.decimalPoint() +
           QString::number(forwardRaw % 10);
}

SwrReport SwrReport::Planned(const QList<int> &rows, int thresholdTenths, const QDateTime &started)
{
    SwrReport report;
    report.thresholdTenths = thresholdTenths;
    report.started = started.toUTC();
    for (const int row : rows) {
        for (const qint32 hz : BandStops(row)) {
            StopRecord stop;
            stop.row = row;
            stop.hz = hz;
            report.stops.append(stop);
        }
    }
    return report;
}

int SwrReport::IndexOf(int row, qint32 hz) const
{
    for (int k = 0; k < stops.size(); ++k) {
        if (stops[k].row == row && stops[k].hz == hz)
            return k;
    }
    return -1;
}

void SwrReport::Record(int index, const StopReadings &readings, PowerScale scale, bool skipped)
{
    if (index < 0 || index >= stops.size())
        return;
    StopRecord &stop = stops[index];
    stop.result = Classify(readings, thresholdTenths, skipped);
    stop.lastSwrTenths = readings.lastSwrTenths;
    stop.lowestSwrTenths = readings.lowestSwrTenths;
    stop.forwardRaw = readings.lastForwardRaw;
    stop.scale = scale;
    stop.readings = readings.count;
}

void SwrReport::Record(int index, const StopReadings &readings, PowerScale scale, StopResult how)
{
    Record(index, readings, scale, how != StopResult::NotReached);
    if (how != StopResult::NotReached && index >= 0 && index < stops.size())
        stops[index].result = how;
}

QList<int> SwrReport::ToRetrain() const
{
    QList<int> indexes;
    for (int k = 0; k < stops.size(); ++k) {
        if (IsUnmatched(stops[k].result))
            indexes.append(k);
    }
    return indexes;
}

QMap<int, QList<int>> SwrReport::ToRetrainByBand() const
{
    QMap<int, QList<int>> byBand;
    for (const int index : ToRetrain()) {
        const StopRecord &stop = stops.at(index);
        const qsizetype place = BandStops(stop.row).indexOf(stop.hz);
        if (place >= 0)
            byBand[stop.row].append(static_cast<int>(place) + 1);
    }
    return byBand;
}

QString StopSummary(const StopRecord &stop, const QLocale &locale)
{
    const QString at = QStringLiteral(" at ") + stop.Megahertz(locale) + QStringLiteral(" MHz");
    if (!stop.HasReading()) {
        // "No SWR reading" already says what "no reading" would.
        if (stop.result == StopResult::NoReading)
            return QStringLiteral("No SWR reading") + at + QLatin1Char('.');
        return QStringLiteral("No SWR reading") + at + QStringLiteral(" (") +
               ResultText(stop.result) + QStringLiteral(").");
    }
    return QStringLiteral("SWR ") + SwrText(stop.lastSwrTenths, locale) + QStringLiteral(":1") +
           at + QStringLiteral(" (") + ResultText(stop.result) + QStringLiteral(").");
}
