/*
 * Stores a run's SWR report as JSON and reads it back, accepting only a file that passes every
 * check. Saving writes raw numbers plus a format name and version. Loading goes from coarse to
 * fine: size, JSON and format name, version, the report's own fields, then the stops one by one
 * against the band plan. A single bad stop rejects the whole report, and `loaded` turns true only
 * after the last check, so a caller never gets half a report.
 */
#include "training/ReportFile.h"

#include "training/BandPlan.h"
#include "training/SwrThreshold.h"
#include "util/FileWrite.h"
#include "util/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <climits>
#include <cmath>

namespace {

// Written into the file and compared on loading; its bytes are also searched for in a file that
// does not parse, to tell a damaged report from a foreign file.
const QLatin1String kFormat("quillmere-swr-report");
// Loading accepts exactly this number, so raising it makes files saved before unreadable.
constexpr int kVersion = 1;
const QLatin1String kWatts("W");
const QLatin1String kTenths("0.1 W");

// The results a file may name. One missing here would still be saved, but loading would then
// reject the report as having an unknown result.
constexpr StopResult kResults[] = {StopResult::NotReached, StopResult::Matched, StopResult::HighSwr,
                                   StopResult::NoReading,  StopResult::Skipped, StopResult::Stopped,
                                   StopResult::TimedOut,   StopResult::Refused};

// The band plan's total number of stops, the upper limit for the list in a file.
int AllStops()
{
    int n = 0;
    for (const Tvalues &row : frequency)
        n += row.seg;
    return n;
}

// The result is stored as its ResultText wording, so changing that wording makes existing files
// fail to load. SWR values are stored in tenths: 15 stands for 1.5.
QJsonObject StopToJson(const StopRecord &stop)
{
    return QJsonObject{
        {QStringLiteral("row"), stop.row},
        {QStringLiteral("hz"), stop.hz},
        {QStringLiteral("result"), ResultText(stop.result)},
        {QStringLiteral("lastSwr"), stop.lastSwrTenths},
        {QStringLiteral("lowestSwr"), stop.lowestSwrTenths},
        {QStringLiteral("forward"), stop.forwardRaw},
        {QStringLiteral("scale"), stop.scale == PowerScale::Watts ? kWatts : kTenths},
        {QStringLiteral("readings"), stop.readings},
    };
}

// A whole number from `low` to `high`, as JSON keeps numbers (doubles).
bool WholeIn(const QJsonValue &value, int low, int high, int &out)
{
    // A missing key is no number either, so required fields need no separate check for presence.
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined. 7.0 passes, 7.5 does not; `out` is untouched on failure.
    if (number != std::floor(number) || number < low || number > high)
        return false;
    out = int(number);
    return true;
}

// The stop described by `json`, or why it is none.
QString StopFromJson(const QJsonValue &json, StopRecord &stop)
{
    // Anything but an object becomes an empty one here and fails at the row check below.
    const QJsonObject o = json.toObject();
    int hz = 0;
    // The order matters: the row is known to lie in 1..BandCount before BandStops is asked for its
    // frequencies.
    if (!WholeIn(o.value(QLatin1String("row")), 1, BandCount, stop.row) ||
        !WholeIn(o.value(QLatin1String("hz")), 0, INT_MAX, hz) || !BandStops(stop.row).contains(hz))
        return QStringLiteral("a stop that is not in the band plan");
    stop.hz = hz;

    const QString result = o.value(QLatin1String("result")).toString();
    bool known = false;
    for (const StopResult candidate : kResults) {
        if (ResultText(candidate) == result) {
            stop.result = candidate;
            known = true;
        }
    }
    const QString scale = o.value(QLatin1String("scale")).toString();
    if (!known || (scale != kWatts && scale != kTenths))
        return QStringLiteral("an unknown result or power scale");
    stop.scale = scale == kWatts ? PowerScale::Watts : PowerScale::TenthsOfWatt;

    if (!WholeIn(o.value(QLatin1String("lastSwr")), 0, 999, stop.lastSwrTenths) ||
        !WholeIn(o.value(QLatin1String("lowestSwr")), 0, 999, stop.lowestSwrTenths) ||
        !WholeIn(o.value(QLatin1String("forward")), 0, 999, stop.forwardRaw) ||
        !WholeIn(o.value(QLatin1String("readings")), 0, INT_MAX, stop.readings))
        return QStringLiteral("a reading out of range");
    // Readings come with an SWR of at least 0.1, and the lowest is never above the last.
    const bool read = stop.readings > 0;
    // No readings with both SWRs 0 passes, as does 3 readings with last 15 and lowest 12. Last 12
    // with lowest 15 fails, and so does an SWR without readings.
    if (read != (stop.lastSwrTenths > 0) || read != (stop.lowestSwrTenths > 0) ||
        stop.lowestSwrTenths > stop.lastSwrTenths)
        return QStringLiteral("readings that do not fit together");
    return QString();
}

QString NotLoaded(const QString &path, const QString &why)
{
    return QStringLiteral("The last run's SWR report \"%1\" was not loaded: %2.")
        .arg(QDir::toNativeSeparators(path), why);
}

} // namespace

QString SwrReportPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("LastSwrReport.json"));
}

bool SaveSwrReport(const QString &path, const SwrReport &report, QString *error)
{
    QJsonArray stops;
    for (const StopRecord &stop : report.stops)
        stops.append(StopToJson(stop));
    const QJsonObject root{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("started"), report.started.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("threshold"), report.thresholdTenths},
        {QStringLiteral("stops"), stops},
    };
    QString reason;
    // The write is tried only once the folder exists. If making the folder fails, `reason` is
    // still empty, and the message below uses that to name the cause.
    if (QFileInfo(path).absoluteDir().mkpath(QStringLiteral(".")) &&
        WriteRegularFile(path, QJsonDocument(root).toJson(QJsonDocument::Indented), reason))
        return true;
    if (error)
        *error =
            QStringLiteral("\"%1\": %2")
                .arg(QDir::toNativeSeparators(path),
                     reason.isEmpty() ? QStringLiteral("the folder could not be made") : reason);
    return false;
}

SwrReportLoad LoadSwrReport(const QString &path)
{
    SwrReportLoad load;
    QFile file;
    // A file that does not exist leaves `problem` empty, so a first start logs nothing.
    if (!OpenRegularFileForReading(file, path)) {
        if (QFileInfo::exists(path))
            load.problem = NotLoaded(path, QStringLiteral("it could not be read"));
        return load;
    }
    // One byte over the limit is enough to recognise a file that is too large without reading all
    // of it.
    const QByteArray bytes = file.read(MaxReportFileSize + 1);
    if (bytes.size() > MaxReportFileSize) {
        load.problem = NotLoaded(
            path, QStringLiteral("it is larger than %1 KiB").arg(MaxReportFileSize / 1024));
        return load;
    }

    // Stops read before the bad one may already be in the report, so it is emptied before
    // returning.
    const auto damaged = [&](const QString &why) {
        load.report = SwrReport();
        load.problem = NotLoaded(path, QStringLiteral("it is damaged (%1)").arg(why));
        return load;
    };
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    const QJsonObject root = document.object();
    if (parse.error != QJsonParseError::NoError || !document.isObject() ||
        root.value(QLatin1String("format")).toString() != kFormat) {
        // One of ours cut short (a full disk, a crash in a file system that does not keep
        // the rename's promise) still names itself.
        if (bytes.contains(QByteArray(kFormat.data(), kFormat.size())))
            return damaged(QStringLiteral("cut short or garbled"));
        load.problem = NotLoaded(path, QStringLiteral("it is not a Quillmere SWR report"));
        return load;
    }
    int version = 0;
    // Low and high are the same, so a missing version is turned down just like a different one.
    if (!WholeIn(root.value(QLatin1String("version")), kVersion, kVersion, version)) {
        load.problem = NotLoaded(path, QStringLiteral("it was written by another version"));
        return load;
    }

    // A reference into `load`: the fields below are filled in place, which is why a later failure
    // has to go through `damaged`.
    SwrReport &report = load.report;
    report.started =
        QDateTime::fromString(root.value(QLatin1String("started")).toString(), Qt::ISODate);
    if (!report.started.isValid())
        return damaged(QStringLiteral("no start time"));
    if (!WholeIn(root.value(QLatin1String("threshold")), MinSwrThresholdTenths,
                 MaxSwrThresholdTenths, report.thresholdTenths))
        return damaged(QStringLiteral("no threshold"));
    if (!root.value(QLatin1String("stops")).isArray())
        return damaged(QStringLiteral("no stops"));
    const QJsonArray stops = root.value(QLatin1String("stops")).toArray();
    // Checked before the loop, so an overlong list is refused without looking at its entries.
    if (stops.size() > AllStops())
        return damaged(QStringLiteral("more stops than the band plan has"));
    // Row and frequency together identify a stop; the count limit above would not notice one
    // listed twice in a partial run.
    QSet<QPair<int, qint32>> seen;
    for (const QJsonValue &json : stops) {
        StopRecord stop;
        const QString why = StopFromJson(json, stop);
        if (!why.isEmpty())
            return damaged(why);
        if (seen.contains({stop.row, stop.hz}))
            return damaged(QStringLiteral("a stop listed twice"));
        seen.insert({stop.row, stop.hz});
        report.stops.append(stop);
    }
    load.loaded = true;
    return load;
}
