#include "radio/HostName.h"

#include "util/Strings.h"

#include <QHostAddress>
#include <QStringList>

namespace {

bool IsIpv6Address(const QString &text)
{
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv6Protocol;
}

bool OnlyDigitsAndDots(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    }
    return true;
}

// The four parts of a dotted decimal IPv4 address as numbers, or an empty list.
QList<int> DottedDecimalParts(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return {};
    QList<int> numbers;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return {};
        const int number = part.toInt();
        if (number > 255)
            return {};
        numbers.append(number);
    }
    return numbers;
}

} // namespace

QString AddressRefusal(const QString &text)
{
    if (IsIpv6Address(text))
        return QString();
    const bool withPort = text.contains(QLatin1Char(':'));
    const bool badNumbers = text.contains(QLatin1Char('.')) && OnlyDigitsAndDots(text) &&
                            DottedDecimalParts(text).isEmpty();
    if (!withPort && !badNumbers)
        return QString();
    return QStringLiteral("\"%1\" is not an address the radio can be reached at. Type its IP "
                          "address as four numbers from 0 to 255 with dots between them (such "
                          "as 192.168.1.20), an IPv6 address, a host name or the radio's serial "
                          "number, without a port: the radio is always reached on port 9200.")
        .arg(EscapeControls(text));
}

QString HostForSerialNumber(const QString &text)
{
    if (IsIpv6Address(text))
        return text;
    if (text.contains(QLatin1Char('.'))) {
        const QList<int> parts = OnlyDigitsAndDots(text) ? DottedDecimalParts(text) : QList<int>();
        if (parts.isEmpty())
            return text;
        return QStringLiteral("%1.%2.%3.%4")
            .arg(parts[0])
            .arg(parts[1])
            .arg(parts[2])
            .arg(parts[3]);
    }
    QString serial = text;
    while (serial.size() < 5)
        serial.prepend(QLatin1Char('0'));
    return QStringLiteral("K4-SN") + serial + QStringLiteral(".local");
}

QString ConnectFailureLine(const QString &host, const QString &reason, bool nameNotFound)
{
    // The host comes from the settings file or the field as typed: a control character in
    // it must not cut or break the log line.
    QString line =
        QStringLiteral("  Could not connect to %1: %2.").arg(EscapeControls(host), reason);
    if (nameNotFound && host.endsWith(QLatin1String(".local"), Qt::CaseInsensitive))
        line += QStringLiteral(" Multicast-DNS names (.local) need Avahi's name service switch "
                               "module (libnss-mdns), or type the radio's IP address.");
    return line;
}
