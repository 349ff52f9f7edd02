#include "info/WindowsVersionResource.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

std::wstring Hex4(unsigned value)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring text(4, L'0');
    for (int i = 3; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = digits[value & 0xF];
    return text;
}

bool Query(std::vector<unsigned char> &block, const std::wstring &path, void **value, UINT *length)
{
    return VerQueryValueW(block.data(), path.c_str(), value, length) && *value;
}

} // namespace

std::wstring ReadVersionResource(const std::wstring &ident)
{
    if (ident.empty())
        return {};
    HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(VS_VERSION_INFO), RT_VERSION);
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const auto *data = static_cast<const unsigned char *>(loaded ? LockResource(loaded) : nullptr);
    if (!data)
        return {};
    // The version API expects a block it may write to, as GetFileVersionInfo hands out, and
    // a loaded resource is read-only: query a copy.
    std::vector<unsigned char> block(data, data + SizeofResource(nullptr, found));

    void *value = nullptr;
    UINT length = 0;
    if (!Query(block, L"\\VarFileInfo\\Translation", &value, &length) || length < 2 * sizeof(WORD))
        return {};
    const auto *translation = static_cast<const WORD *>(value);
    const std::wstring path =
        L"\\StringFileInfo\\" + Hex4(translation[0]) + Hex4(translation[1]) + L"\\" + ident;
    if (!Query(block, path, &value, &length))
        return {};
    // The length counts characters, with or without the closing zero.
    const auto *text = static_cast<const wchar_t *>(value);
    return std::wstring(text, std::find(text, text + length, L'\0'));
}
