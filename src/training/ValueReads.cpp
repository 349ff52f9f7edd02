#include "training/ValueReads.h"

#include "radio/K4Commands.h"
#include "radio/ReplyParser.h"

#include <algorithm>

namespace {

// The original of the setting `query` reads is known already.
bool OriginalKnown(const QString &query, const SavedRadioValues &saved)
{
    return (query == KeyerSpeedQuery && !saved.OldKeyerSpeed.isEmpty()) ||
           (query == TuneLpQuery && !saved.OldTuneLP.isEmpty()) ||
           (query == VoxQuery && !saved.OldVOX.isEmpty()) ||
           (query == BandQuery && !saved.OldBand.isEmpty()) ||
           (query == ModeQuery && !saved.OldMode.isEmpty()) ||
           (query == FrequencyQuery && !saved.OldFrequency.isEmpty());
}

// The run has changed the setting `query` reads: the radio reports the run's own value.
bool ChangedByRun(const QString &query, const RadioFindings &found)
{
    return (query == KeyerSpeedQuery && found.KeyerSpeedChanged) ||
           (query == TuneLpQuery && found.TuneLPChanged) ||
           (query == VoxQuery && found.VOXChanged) ||
           (query == BandQuery && found.Unrestored.band) ||
           (query == ModeQuery && found.Unrestored.mode) ||
           (query == FrequencyQuery && found.Unrestored.frequency);
}

// The radio echoes a query it cannot take with "?" ("KS?;"), in either case.
bool RefusedIn(const QStringList &frames, const QString &query)
{
    const QString echo = query.chopped(1) + QStringLiteral("?;");
    return std::any_of(frames.cbegin(), frames.cend(), [&echo](const QString &frame) {
        return frame.compare(echo, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

void ValueReads::Asked(const QString &query)
{
    for (Read &read : m_reads) {
        if (read.query == query) {
            read.state = State::Open;
            read.runsOwn = false;
            read.outOfRange.clear();
            return;
        }
    }
    m_reads.append({query, State::Open, false, QString()});
}

QString ValueReads::Take(const QStringList &frames, const QString &awaited, RadioFindings &found,
                         bool &answered, QStringList &refused)
{
    answered = false;
    QString text;
    for (Read &read : m_reads) {
        if (read.state == State::Closed || read.state == State::Answered ||
            read.state == State::Refused)
            continue;
        if (read.state == State::Open && RefusedIn(frames, read.query)) {
            read.state = State::Refused;
            refused << read.query;
            answered = answered || read.query == awaited;
            continue;
        }
        const QString answer = AnswerFor(frames, read.query);
        if (answer.isEmpty()) {
            // The radio answered, with a value it would not take back: a later documented
            // answer may still come while the query is open.
            const QString odd = UndocumentedAnswerFor(frames, read.query);
            if (!odd.isEmpty() && read.state == State::Open && read.outOfRange.isEmpty()) {
                read.outOfRange = odd;
                answered = answered || read.query == awaited;
            }
            continue;
        }
        answered = answered || read.query == awaited;
        if (read.state == State::Missed) {
            text += QStringLiteral(" (too late for ") + SettingName(read.query) +
                    QStringLiteral(": not used)");
            continue;
        }
        SavedRadioValues values = found;
        text += ParseRadioRespones(answer, read.query, values);
        const bool known = OriginalKnown(read.query, found);
        read.runsOwn = !known && ChangedByRun(read.query, found);
        if (!known && !read.runsOwn)
            static_cast<SavedRadioValues &>(found) = values;
        read.state = State::Answered;
    }
    return text;
}

bool ValueReads::Refuse(const QString &query)
{
    for (Read &read : m_reads) {
        if (read.query == query && read.state == State::Open) {
            read.state = State::Refused;
            return true;
        }
    }
    return false;
}

bool ValueReads::Unanswered(const QString &query) const
{
    for (const Read &read : m_reads) {
        if (read.query == query)
            return read.state == State::Open && read.outOfRange.isEmpty();
    }
    return false;
}

QString ValueReads::Decide(const QString &query, const SavedRadioValues &saved,
                           const PaceFlags &flags)
{
    for (Read &read : m_reads) {
        if (read.query != query)
            continue;
        if (read.state == State::Answered) {
            read.state = State::Closed;
            // The run's own value: the end of the run names the setting.
            if (read.runsOwn)
                return QString();
            // Read, yet perhaps no level the radio takes back (a TUNE LP of 0 W).
            return UnreadValueWarning(query, saved, flags);
        }
        if (read.state == State::Refused) {
            read.state = State::Missed;
            return UnreadValueWarning(query, saved, flags);
        }
        if (read.state != State::Open)
            return QString();
        read.state = State::Missed;
        if (!read.outOfRange.isEmpty() && !OriginalKnown(query, saved) && !flags.TestMode &&
            !flags.Quit)
            return QStringLiteral("The radio reported ") + SettingName(query) +
                   QStringLiteral(" out of range (") + read.outOfRange +
                   QStringLiteral("); it will not be restored.");
        return UnreadValueWarning(query, saved, flags);
    }
    return QString();
}
