#pragma once

#include <QString>

// Why the text typed in the serial-number field names no radio, or "" when it does. A
// numeric address is four decimal parts from 0 to 255 with dots between them, or an IPv6
// address: the resolver would take other texts of digits and dots ("12.34.56") for the old
// shorthand forms of an address and connect to a host nobody typed. A port cannot be given
// ("host:port"): the radio listens on 9200 alone. The text names what was typed.
QString AddressRefusal(const QString &text);

// The host to connect to for what the operator typed in the serial-number field (one that
// AddressRefusal accepts): an IPv6 address and a text with a dot, an IPv4 address or a
// host name, are used as they are (an IPv4 address written in plain decimal, so a part
// like "020" is twenty); anything else is a K4 serial number, zero-padded to five digits
// inside the radio's multicast-DNS name (123 gives K4-SN00123.local).
QString HostForSerialNumber(const QString &text);

// The log line that says why a connection to `host` failed: the host and the system's
// `reason`. A ".local" name that did not resolve gets the usual cause on Linux: the system
// resolver answers multicast-DNS names only through Avahi's name service switch module.
QString ConnectFailureLine(const QString &host, const QString &reason, bool nameNotFound);
