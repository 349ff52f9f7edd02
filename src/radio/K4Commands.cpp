#include "radio/K4Commands.h"

#include "util/Strings.h"

QString BandCommand(int row)
{
    return QStringLiteral("BN") + LeadingZeros(QString::number(row - 1), 2) + QLatin1Char(';');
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

QString BandRestoreCommand(const QString &band)
{
    return QStringLiteral("BN") + LeadingZeros(band, 2) + QLatin1Char(';');
}

QString ModeRestoreCommand(const QString &mode)
{
    return QStringLiteral("MD") + mode + QLatin1Char(';');
}

QString FrequencyRestoreCommand(const QString &hz)
{
    return QStringLiteral("FA") + LeadingZeros(hz, 11) + QLatin1Char(';');
}

QString BandName(const QString &band)
{
    static const char *const names[] = {"160 m", "80 m", "60 m", "40 m", "30 m", "20 m",
                                        "17 m",  "15 m", "12 m", "10 m", "6 m"};
    bool ok = false;
    const int n = band.toInt(&ok);
    return ok && n >= 0 && n <= 10 ? QLatin1String(names[n]) : QStringLiteral("number ") + band;
}

QString ModeName(const QString &mode)
{
    static const char *const names[] = {"",   "LSB",  "USB",  "CW", "FM",
                                        "AM", "DATA", "CW-R", "",   "DATA-R"};
    bool ok = false;
    const int n = mode.toInt(&ok);
    return ok && n >= 1 && n <= 9 && names[n][0] ? QLatin1String(names[n]) : mode;
}

QString MegahertzText(const QString &hz)
{
    const qint64 value = hz.toLongLong();
    QString fraction = QStringLiteral("%1").arg(value % 1000000, 6, 10, QLatin1Char('0'));
    while (fraction.size() > 3 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return QString::number(value / 1000000) + QLatin1Char('.') + fraction + QStringLiteral(" MHz");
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
