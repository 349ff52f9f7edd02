#pragma once

#include <QString>

// The host to connect to for what the operator typed in the serial-number field: a text
// with a dot is an address or a host name and is used as it is; anything else is a K4
// serial number, zero-padded to five digits inside the radio's multicast-DNS name
// (123 gives K4-SN00123.local).
QString HostForSerialNumber(const QString &text);
