/*
 * Finds the radio's refusal of the line last written, words it for the log and corrects what the
 * run believes it changed. Watch splits the line into commands, Take compares incoming frames with
 * them, and Refused holds the result in the form that RefusalLine and TakeBackChanges accept. The
 * wording depends on the step's kind and, where one kind covers several settings, on its setting
 * or on the refused command.
 */
#include "training/Refusals.h"

#include "radio/ReplyParser.h"
#include "training/RadioChanges.h"

namespace {

QString SettingWords(RadioSetting setting)
{
    switch (setting) {
    case RadioSetting::Band:
        return QStringLiteral("band");
    case RadioSetting::Mode:
        return QStringLiteral("mode");
    case RadioSetting::KeyerSpeed:
        return QStringLiteral("keyer speed");
    case RadioSetting::TuneLp:
        return QStringLiteral("TUNE LP level");
    case RadioSetting::Vox:
        return QStringLiteral("VOX");
    case RadioSetting::Frequency:
        return QStringLiteral("frequency");
    case RadioSetting::Meter:
        return QStringLiteral("TX meter data");
    case RadioSetting::None:
        break;
    }
    return QString();
}

// What the refused line was to do, as the log names it.
QString RefusedWhat(const BandStep &step, const QString &command)
{
    switch (step.kind) {
    case StepKind::SetUpRead: {
        const QString setting = SettingName(step.command);
        return setting.isEmpty() ? QStringLiteral("the query") : setting + QStringLiteral(" query");
    }
    case StepKind::SetUpCommand:
        if (step.setting == RadioSetting::Meter)
            return QStringLiteral("TX meter data on");
        if (step.setting == RadioSetting::Vox)
            return QStringLiteral("VOX on");
        return QStringLiteral("the ") + SettingWords(step.setting) + QStringLiteral(" change");
    case StepKind::StopFrequency:
        // A stop's line can carry both the frequency and the lock, so the step alone does not tell
        // which was refused. A whole line from a bare "?;" is judged by its first command.
        if (command.startsWith(QLatin1String("LK"), Qt::CaseInsensitive))
            return QStringLiteral("the VFO lock");
        return QStringLiteral("the frequency change");
    case StepKind::Carrier:
        return QStringLiteral("the TUNE carrier");
    case StepKind::Unkey:
        return QStringLiteral("the end of transmit");
    case StepKind::Ident:
        return QStringLiteral("the Morse ID");
    case StepKind::Unlock:
        return QStringLiteral("the VFO unlock");
    case StepKind::Restore:
        if (step.setting == RadioSetting::Meter)
            return QStringLiteral("TX meter data off");
        return QStringLiteral("the ") + SettingWords(step.setting) + QStringLiteral(" restore");
    case StepKind::BandEnd:
    case StepKind::Done:
        break;
    }
    return QStringLiteral("the command");
}

} // namespace

void RefusalWatch::Watch(const QString &line)
{
    m_line = line;
    m_commands = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    m_refused.clear();
}

void RefusalWatch::Clear()
{
    m_line.clear();
    m_commands.clear();
    m_refused.clear();
}

bool RefusalWatch::Take(const QStringList &frames)
{
    // The first refusal of a line stands: later frames are ignored until Watch or Clear empties
    // m_refused. With nothing watched, even a bare "?;" is not counted.
    if (m_commands.isEmpty() || !m_refused.isEmpty())
        return false;
    for (const QString &frame : frames) {
        if (frame == QLatin1String("?;")) {
            m_refused = m_line;
            return true;
        }
        if (!frame.endsWith(QLatin1String("?;")))
            continue;
        // The radio takes commands in either case (Protocol and Syntax); its echo may come
        // in either too.
        const QString echoed = frame.chopped(2);
        for (const QString &command : std::as_const(m_commands)) {
            if (echoed.compare(command, Qt::CaseInsensitive) == 0) {
                // Kept as it was written, not as echoed: "bn04?;" against a watched "BN04" gives
                // "BN04;". TakeBackChanges relies on this, since it removes the command by exact
                // text.
                m_refused = command + QLatin1Char(';');
                return true;
            }
        }
    }
    return false;
}

QString RefusalLine(const BandStep &step, const QString &command)
{
    return QStringLiteral("The radio refused ") + RefusedWhat(step, command) +
           QStringLiteral(" (") + command + QStringLiteral(").");
}

QString QueryRefusalLine(const QString &query)
{
    // A stand-alone step with just the kind and the query is all RefusedWhat needs to name a read.
    BandStep read;
    read.kind = StepKind::SetUpRead;
    read.command = query;
    return RefusalLine(read, query);
}

void TakeBackChanges(RadioFindings &found, const RadioFindings &before, const BandStep &step,
                     const QString &refused)
{
    const QStringList commands = step.command.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList refusedCommands = refused.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (refusedCommands.size() != 1 && commands.size() > 1)
        return;
    // What the line did without the refused command, noted again from before its write in
    // the order its write noted it.
    QStringList taken = commands;
    // With "FA...;LK1;" and "FA...;" refused, only "LK1" is left: the lock is noted, the frequency
    // is not. With "LK1;" refused it is the other way round.
    if (refusedCommands.size() == 1)
        taken.removeOne(refusedCommands.first());
    else
        taken.clear();
    RadioFindings kept = before;
    NoteSwitches(taken.join(QLatin1Char(';')), kept.Unrestored);
    // The step's own change hangs on the first command of its line, so it is noted again only if
    // that command was not the refused one.
    if (!commands.isEmpty() && taken.contains(commands.first()))
        NoteWriting(step, kept);
    // Only these fields go back to the recomputed state; whatever else `found` holds is left as it
    // is.
    found.Unrestored = kept.Unrestored;
    found.KeyerSpeedChanged = kept.KeyerSpeedChanged;
    found.TuneLPChanged = kept.TuneLPChanged;
    found.VOXChanged = kept.VOXChanged;
    found.MeterTurnedOn = kept.MeterTurnedOn;
    found.OperatorBandVisited = kept.OperatorBandVisited;
}
