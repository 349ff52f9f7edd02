#pragma once

#include "training/Delay.h"
#include "training/RunState.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which of the radio's answers still count. A query stays open from the moment it is
// asked until the run first acts on its value (Decide), however long after the query's
// own pause that is: an answer in between is used as if it had come in time. Only the
// first answer counts: the radio may report the same setting again later (another
// program turned a knob, or the run itself changed it), and that is no answer to the
// query. At Decide a value still unread gets its red line, and an answer to that query
// arriving afterwards is late: logged as such and never used, so the run does what the
// log said it would.
//
// A setting's original is the first value read in a run: a later read never replaces
// it, and a read of a setting the run has already changed only reads the run's own value
// back, so it never becomes the value to put back.
class ValueReads
{
public:
    // A new run: nothing asked yet.
    void Clear() { m_reads.clear(); }
    // `query` was sent; asking again (the next band) opens it again.
    void Asked(const QString &query);
    // The answers in `frames` to what was asked: an open query's is saved into `found`
    // (where no original is known and the run has not changed the setting) and described
    // as ParseRadioRespones describes it, a late one as " (too late for the keyer speed:
    // not used)". Returns those descriptions, in the order the queries were asked;
    // `answered` tells whether `awaited` was among the queries answered. An open query the
    // radio echoes with "?" ("KS?;") is refused: it is added to `refused` and counts as
    // answered, since no answer will follow.
    QString Take(const QStringList &frames, const QString &awaited, RadioFindings &found,
                 bool &answered, QStringList &refused);
    // The radio refused `query` another way (a bare "?;" in its pause). True when it was
    // still open, so the refusal is new.
    bool Refuse(const QString &query);
    // `query` was asked and no answer to it has come yet (one out of range is an answer,
    // and so is the radio's refusal of it).
    bool Unanswered(const QString &query) const;
    // The run acts on `query`'s value now. Closes the query and returns the line that
    // UnreadValueWarning gives when no answer came while it was open; "" when it was not
    // open (already decided, or never asked).
    QString Decide(const QString &query, const SavedRadioValues &saved, const PaceFlags &flags);

private:
    enum class State
    {
        Open,     // asked, no answer yet
        Answered, // an answer was used; a later one before Decide is too
        Refused,  // the radio refused it: no answer comes, and none later counts
        Closed,   // decided after an answer: what comes later is not for this query
        Missed    // decided without an answer: what comes later is late
    };
    struct Read
    {
        QString query;
        State state;
        bool runsOwn = false; // answered with what the run itself set: no original
        QString outOfRange;   // answered, but not with a value the radio takes back
    };
    QList<Read> m_reads;
};
