#include "training/Refusals.h"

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
QString RefusedWhat(const BandStep &step)
{
    switch (step.kind) {
    case StepKind::SetUpCommand:
        if (step.setting == RadioSetting::Meter)
            return QStringLiteral("TX meter data on");
        if (step.setting == RadioSetting::Vox)
            return QStringLiteral("VOX on");
        return QStringLiteral("the ") + SettingWords(step.setting) + QStringLiteral(" change");
    case StepKind::StopFrequency:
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
    case StepKind::SetUpRead:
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
                m_refused = command + QLatin1Char(';');
                return true;
            }
        }
    }
    return false;
}

QString RefusalLine(const BandStep &step, const QString &command)
{
    return QStringLiteral("The radio refused ") + RefusedWhat(step) + QStringLiteral(" (") +
           command + QStringLiteral(").");
}

void TakeBackChanges(RadioFindings &found, const RadioFindings &before)
{
    found.Unrestored = before.Unrestored;
    found.KeyerSpeedChanged = before.KeyerSpeedChanged;
    found.TuneLPChanged = before.TuneLPChanged;
    found.VOXChanged = before.VOXChanged;
    found.MeterTurnedOn = before.MeterTurnedOn;
    found.OperatorBandVisited = before.OperatorBandVisited;
}
