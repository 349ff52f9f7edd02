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

QString ConnectFailureLine(const QString &host, const QString &reason, bool nameNotFound)
{
    QString line = QStringLiteral("  Could not connect to %1: %2.").arg(host, reason);
    if (nameNotFound && host.endsWith(QLatin1String(".local"), Qt::CaseInsensitive))
        line += QStringLiteral(" Multicast-DNS names (.local) need Avahi's name service switch "
                               "module (libnss-mdns), or type the radio's IP address.");
    return line;
}
