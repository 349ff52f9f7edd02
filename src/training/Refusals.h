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
// The same for a query: "The radio refused the keyer speed query (KS;).".
QString QueryRefusalLine(const QString &query);

// The radio did not take `refused` of `step`'s line, written after `before` was noted:
// what the refused command's write noted as changed, restored or switched counts as it did
// before; what the line's other commands did stands ("FA...?;" leaves the "LK1;" after it
// locked). A bare "?;" after a line of several commands does not say which one the radio
// refused: nothing is taken back then, so whatever may have changed is still put back.
void TakeBackChanges(RadioFindings &found, const RadioFindings &before, const BandStep &step,
                     const QString &refused);
