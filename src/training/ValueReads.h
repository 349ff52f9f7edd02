#pragma once

#include "training/Delay.h"
#include "training/SavedRadioValues.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which of the radio's answers still count. A query stays open from the moment it is
// asked until the run first acts on its value (Decide), however long after the query's
// own pause that is: an answer in between is used as if it had come in time. At Decide a
// value still unread gets its red line, and an answer to that query arriving afterwards
// is late: logged as such and never used, so the run does what the log said it would.
class ValueReads
{
public:
    // A new run: nothing asked yet.
    void Clear() { m_reads.clear(); }
    // `query` was sent; asking again (the next band) opens it again.
    void Asked(const QString &query);
    // The answers in `frames` to what was asked: an open query's is saved into `saved` and
    // described as ParseRadioRespones describes it, a late one as " (too late for the
    // keyer speed: not used)". Returns those descriptions, in the order the queries were
    // asked; `answered` tells whether `awaited` was among the queries answered.
    QString Take(const QStringList &frames, const QString &awaited, SavedRadioValues &saved,
                 bool &answered);
    // The run acts on `query`'s value now. Closes the query and returns the line that
    // UnreadValueWarning gives when no answer came while it was open; "" when it was not
    // open (already decided, or never asked).
    QString Decide(const QString &query, const SavedRadioValues &saved, const PaceFlags &flags);

private:
    enum class State
    {
        Open,     // asked, no answer yet
        Answered, // an answer was used; a later one before Decide is too
        Closed,   // decided after an answer: what comes later is not for this query
        Missed    // decided without an answer: what comes later is late
    };
    struct Read
    {
        QString query;
        State state;
    };
    QList<Read> m_reads;
};
