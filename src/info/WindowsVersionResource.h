#pragma once

#include <string>

// The value of the version string `ident` in this executable's own version resource: the
// string table of the resource's first translation. Empty when the resource, its
// translation list or the string is missing. Windows only, and free of Qt.
std::wstring ReadVersionResource(const std::wstring &ident);
