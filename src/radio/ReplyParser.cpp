#include "radio/ReplyParser.h"

QString ParseRadioRespones(const QString &TempStr, const QString &LastCommand,
                           SavedRadioValues &saved)
{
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

    if (LastCommand != QLatin1String("VXC;")) {
        qsizetype zeros = 0;
        while (zeros < value.size() && value.at(zeros) == QLatin1Char('0'))
            ++zeros;
        value.remove(0, zeros);
    }

    if (LastCommand == QLatin1String("ME0069;")) {
        saved.OldTuneLP = value;
        return QStringLiteral(" (TUNE LP = ") + value + QStringLiteral(" watts)");
    }
    if (LastCommand == QLatin1String("KS;")) {
        saved.OldKeyerSpeed = value;
        return QStringLiteral(" (Keyer Speed = ") + value + QStringLiteral(" WPM)");
    }
    if (LastCommand == QLatin1String("VXC;")) {
        saved.OldVOX = value;
        return QStringLiteral(" (VOX is ") +
               (value == QLatin1String("1") ? QStringLiteral("On.)") : QStringLiteral("Off.)"));
    }
    return value;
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
    if (pending.size() > MaxPendingReply)
        pending.clear();
    return frames;
}

QString AnswerFor(const QStringList &frames, const QString &query)
{
    QString command = query;
    if (command.endsWith(QLatin1Char(';')))
        command.chop(1);
    if (command.isEmpty())
        return QString();

    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        const QString &frame = *it;
        const qsizetype valueEnd = frame.size() - 1; // index of the final ";"
        if (valueEnd <= command.size() || !frame.startsWith(command) ||
            frame.at(valueEnd) != QLatin1Char(';'))
            continue;
        bool numeric = true;
        for (qsizetype k = command.size(); k < valueEnd && numeric; ++k) {
            const QChar c = frame.at(k);
            numeric = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
        }
        if (numeric)
            return frame;
    }
    return QString();
}
