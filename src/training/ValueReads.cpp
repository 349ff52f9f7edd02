#include "training/ValueReads.h"

#include "radio/ReplyParser.h"

void ValueReads::Asked(const QString &query)
{
    for (Read &read : m_reads) {
        if (read.query == query) {
            read.state = State::Open;
            return;
        }
    }
    m_reads.append({query, State::Open});
}

QString ValueReads::Take(const QStringList &frames, const QString &awaited, SavedRadioValues &saved,
                         bool &answered)
{
    answered = false;
    QString text;
    for (Read &read : m_reads) {
        if (read.state == State::Closed)
            continue;
        const QString answer = AnswerFor(frames, read.query);
        if (answer.isEmpty())
            continue;
        answered = answered || read.query == awaited;
        if (read.state == State::Missed) {
            text += QStringLiteral(" (too late for ") + SettingName(read.query) +
                    QStringLiteral(": not used)");
            continue;
        }
        text += ParseRadioRespones(answer, read.query, saved);
        read.state = State::Answered;
    }
    return text;
}

QString ValueReads::Decide(const QString &query, const SavedRadioValues &saved,
                           const PaceFlags &flags)
{
    for (Read &read : m_reads) {
        if (read.query != query)
            continue;
        if (read.state == State::Answered) {
            // Read, yet perhaps no level the radio takes back (a TUNE LP of 0 W).
            read.state = State::Closed;
            return UnreadValueWarning(query, saved, flags);
        }
        if (read.state != State::Open)
            return QString();
        read.state = State::Missed;
        return UnreadValueWarning(query, saved, flags);
    }
    return QString();
}
