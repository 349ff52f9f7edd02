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
