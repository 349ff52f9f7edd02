#pragma once

#include <QString>

// The host to connect to for what the operator typed in the serial-number field: a text
// with a dot is an address or a host name and is used as it is; anything else is a K4
// serial number, zero-padded to five digits inside the radio's multicast-DNS name
// (123 gives K4-SN00123.local).
QString HostForSerialNumber(const QString &text);

// The log line that says why a connection to `host` failed: the host and the system's
// `reason`. A ".local" name that did not resolve gets the usual cause on Linux: the system
// resolver answers multicast-DNS names only through Avahi's name service switch module.
QString ConnectFailureLine(const QString &host, const QString &reason, bool nameNotFound);
