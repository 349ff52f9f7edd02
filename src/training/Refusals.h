#pragma once

#include "training/BandSteps.h"
#include "training/RunState.h"

#include <QString>
#include <QStringList>

// The radio's refusals of the lines a run writes. What the radio cannot parse it echoes
// with "?" and its ";" ("BN4?;", K4 Programmer's Reference, Error Checking); a bare "?;"
// refuses whatever was last sent. A refusal counts for the line in whose pause it comes:
// a line's commands are watched from its write until the next line.
class RefusalWatch
{
public:
    // `line` was written: its commands are watched, and nothing else any more.
    void Watch(const QString &line);
    void Clear();
    bool Watching() const { return !m_commands.isEmpty(); }
    // Notes a refusal of a watched command among `frames`; true when one is noted now.
    bool Take(const QStringList &frames);
    // The refused command with its ";" ("BN04;"), or the whole line for a bare "?;"; ""
    // while nothing was refused.
    QString Refused() const { return m_refused; }

private:
    QStringList m_commands;
    QString m_line;
    QString m_refused;
};

// The red line for `step`, refused as `command`: "The radio refused the band change
// (BN04;).".
QString RefusalLine(const BandStep &step, const QString &command);

// The radio did not take the line written after `before` was noted: what its write noted
// as changed, restored or switched counts as it did before.
void TakeBackChanges(RadioFindings &found, const RadioFindings &before);
