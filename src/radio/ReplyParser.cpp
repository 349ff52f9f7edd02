#include "radio/ReplyParser.h"

#include "radio/K4Commands.h"

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// `reply` is `head`, then `digits` decimal digits, then ";".
bool HasDigitsAfter(QStringView reply, QLatin1String head, qsizetype digits)
{
    if (reply.size() != head.size() + digits + 1 || !reply.startsWith(head) ||
        !reply.endsWith(QLatin1Char(';')))
        return false;
    for (qsizetype k = head.size(); k < head.size() + digits; ++k) {
        if (!IsDigit(reply.at(k)))
            return false;
    }
    return true;
}

// The answers to the three queries a run makes are later sent back into the radio as
// they are, so only the shapes and ranges the radio documents count as answers.
bool IsDocumentedAnswer(QStringView reply, const QString &query)
{
    if (query == KeyerSpeedQuery) {
        if (!HasDigitsAfter(reply, QLatin1String("KS"), 3))
            return false;
        const int wpm = reply.mid(2, 3).toInt();
        return wpm >= 8 && wpm <= 100;
    }
    if (query == TuneLpQuery)
        return HasDigitsAfter(reply, QLatin1String("ME0069."), 4) &&
               reply.mid(7, 4).toInt() <= MaxTuneLpWatts;
    if (query == VoxQuery)
        return reply == QLatin1String("VXC0;") || reply == QLatin1String("VXC1;");
    if (query == BandQuery)
        return HasDigitsAfter(reply, QLatin1String("BN"), 2) && reply.mid(2, 2).toInt() <= 10;
    if (query == ModeQuery) {
        if (!HasDigitsAfter(reply, QLatin1String("MD"), 1))
            return false;
        const QChar mode = reply.at(2);
        return mode != QLatin1Char('0') && mode != QLatin1Char('8');
    }
    if (query == FrequencyQuery) {
        if (!HasDigitsAfter(reply, QLatin1String("FA"), 11))
            return false;
        const qint64 hz = reply.mid(2, 11).toLongLong();
        return hz >= 100000 && hz <= 54000000;
    }
    return false;
}

// `frame` is `command`, then only digits or "." (at least one), then ";".
bool IsNumericAnswer(QStringView frame, QStringView command)
{
    const qsizetype valueEnd = frame.size() - 1; // index of the final ";"
    if (valueEnd <= command.size() || !frame.startsWith(command) ||
        frame.at(valueEnd) != QLatin1Char(';'))
        return false;
    for (qsizetype k = command.size(); k < valueEnd; ++k) {
        if (!IsDigit(frame.at(k)) && frame.at(k) != QLatin1Char('.'))
            return false;
    }
    return true;
}

bool IsRestoredQuery(const QString &query)
{
    return query == KeyerSpeedQuery || query == TuneLpQuery || query == VoxQuery ||
           query == BandQuery || query == ModeQuery || query == FrequencyQuery;
}

} // namespace

QString ReplyValue(const QString &TempStr, const QString &LastCommand)
{
    if (IsRestoredQuery(LastCommand) && !IsDocumentedAnswer(TempStr, LastCommand))
        return QString();

    const qsizetype l = LastCommand.size();
    const qsizetype n = TempStr.size();

    // The characters from position L (1-based) up to the one before the last: the
    // query's own ";" stands in for the reply's. An empty query keeps the whole reply,
    // as a start before the first character means the first.
    QString value;
    if (n > l)
        value = l == 0 ? TempStr : TempStr.mid(l - 1, n - l);

    if (value.startsWith(QLatin1Char('.')))
        value.remove(0, 1);

    if (LastCommand != VoxQuery && LastCommand != BandQuery) {
        qsizetype zeros = 0;
        // A TUNE LP of 0000 was read all the same: it is 0 watts, not nothing.
        const qsizetype keep = LastCommand == TuneLpQuery ? 1 : 0;
        while (zeros < value.size() - keep && value.at(zeros) == QLatin1Char('0'))
            ++zeros;
        value.remove(0, zeros);
    }

    return value;
}

QString DescribeValue(const QString &LastCommand, const QString &value)
{
    if (LastCommand == QLatin1String("ME0069;"))
        return QStringLiteral(" (TUNE LP = ") + value + QStringLiteral(" watts)");
    if (LastCommand == QLatin1String("KS;"))
        return QStringLiteral(" (Keyer Speed = ") + value + QStringLiteral(" WPM)");
    if (LastCommand == QLatin1String("VXC;"))
        return QStringLiteral(" (VOX is ") +
               (value == QLatin1String("1") ? QStringLiteral("On.)") : QStringLiteral("Off.)"));
    if (LastCommand == BandQuery)
        return QStringLiteral(" (Band = ") + BandName(value) + QLatin1Char(')');
    if (LastCommand == ModeQuery)
        return QStringLiteral(" (Mode = ") + ModeName(value) + QLatin1Char(')');
    if (LastCommand == FrequencyQuery)
        return QStringLiteral(" (VFO A = ") + MegahertzText(value) + QLatin1Char(')');
    return value;
}

bool TuneLpRestorable(const QString &watts)
{
    bool number = false;
    const int level = watts.toInt(&number);
    return number && level >= 1 && level <= MaxTuneLpWatts;
}

QString SettingName(const QString &query)
{
    if (query == KeyerSpeedQuery)
        return QStringLiteral("the keyer speed");
    if (query == TuneLpQuery)
        return QStringLiteral("the TUNE LP level");
    if (query == VoxQuery)
        return QStringLiteral("the VOX setting");
    if (query == BandQuery)
        return QStringLiteral("the band");
    if (query == ModeQuery)
        return QStringLiteral("the mode");
    if (query == FrequencyQuery)
        return QStringLiteral("the VFO A frequency");
    return QString();
}

namespace {

bool IsGap(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\t');
}

} // namespace

QStringList TakeFrames(QString &pending)
{
    QStringList frames;
    qsizetype begin = 0;
    const qsizetype n = pending.size();
    for (;;) {
        while (begin < n && IsGap(pending.at(begin)))
            ++begin;
        const qsizetype end = pending.indexOf(QLatin1Char(';'), begin);
        if (end < 0)
            break;
        if (end > begin)
            frames.append(pending.mid(begin, end - begin + 1));
        begin = end + 1;
    }
    pending.remove(0, begin);
    // Only the end of a runaway tail can still become an answer, when its ";" comes.
    if (pending.size() > MaxPendingReply)
        pending.remove(0, pending.size() - MaxPendingReply);
    return frames;
}

QString AnswerFor(const QStringList &frames, const QString &query)
{
    QString command = query;
    if (command.endsWith(QLatin1Char(';')))
        command.chop(1);
    if (command.isEmpty())
        return QString();

    const bool restored = IsRestoredQuery(query);
    // The first answer counts: a report of the same setting after it is no answer to this
    // query.
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        // Junk the radio sent without a ";" of its own sits in front of the answer in the
        // same frame. An answer's value holds no letters, so only the last place the
        // command starts can begin one.
        const qsizetype at = it->lastIndexOf(command);
        if (at < 0)
            continue;
        const QStringView candidate = QStringView(*it).mid(at);
        if (restored ? IsDocumentedAnswer(candidate, query) : IsNumericAnswer(candidate, command))
            return candidate.toString();
    }
    return QString();
}

QString UndocumentedAnswerFor(const QStringList &frames, const QString &query)
{
    if (!IsRestoredQuery(query))
        return QString();
    const QStringView command = QStringView(query).chopped(1);
    for (const QString &frame : frames) {
        const qsizetype at = frame.lastIndexOf(command);
        if (at < 0)
            continue;
        const QStringView candidate = QStringView(frame).mid(at);
        if (IsNumericAnswer(candidate, command) && !IsDocumentedAnswer(candidate, query))
            return candidate.toString();
    }
    return QString();
}
