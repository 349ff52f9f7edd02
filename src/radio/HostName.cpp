#include "radio/HostName.h"

QString HostForSerialNumber(const QString &text)
{
    if (text.contains(QLatin1Char('.')))
        return text;
    QString serial = text;
    while (serial.size() < 5)
        serial.prepend(QLatin1Char('0'));
    return QStringLiteral("K4-SN") + serial + QStringLiteral(".local");
}
