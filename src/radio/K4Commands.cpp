#include "radio/K4Commands.h"

#include "util/Strings.h"

QString BandCommand(int row)
{
    return QStringLiteral("BN%1;").arg(row - 1);
}

QString KeyerSpeedCommand(const QString &wpm)
{
    return QStringLiteral("KS") + LeadingZeros(wpm, 3) + QLatin1Char(';');
}

QString TuneLpCommand(const QString &watts)
{
    return QStringLiteral("ME0069.") + LeadingZeros(watts, 4) + QLatin1Char(';');
}

QString VoxCommand(const QString &state)
{
    return QStringLiteral("VXC") + state + QLatin1Char(';');
}

QString FrequencyCommand(const QString &faText)
{
    return QStringLiteral("FA") + faText + QStringLiteral(";LK1;");
}

QString IdentCommand(const QString &callSign)
{
    return QStringLiteral("KY DE ") + callSign + QLatin1Char(';');
}

QString CommandLineRefusal(const QString &line)
{
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
        return QStringLiteral("a line break inside the command");
    // "KY" + one blank + text + ";": the text is everything up to the final ";".
    if (line.startsWith(QLatin1String("KY "))) {
        const qsizetype end = line.indexOf(QLatin1Char(';'));
        if (end >= 0 && end != line.size() - 1)
            return QStringLiteral("a \";\" inside the Morse text");
    }
    return QString();
}
