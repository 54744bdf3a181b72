/*
 * Converts between UTF-8 and UTF-16 in two calls, one to measure and one to fill; empty input or a
 * failed measurement gives an empty string.
 */
#include "platform/win32/wide.h"

#include <windows.h>

namespace platform::win32 {
std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    // The explicit size keeps a terminator out of the count: the two bytes of "é" give a length of
    // 1.
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string narrow(const wchar_t* text, int length) {
    if (!text) return {};
    // Only a negative length needs terminated text.
    if (length < 0) length = static_cast<int>(wcslen(text));
    if (length == 0) return {};
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::string narrow(const std::wstring& text) { return narrow(text.data(), static_cast<int>(text.size())); }

std::wstring widePath(const std::string& path) {
    std::wstring wide = widen(path);
    // Must come before the prefix, behind which Windows no longer accepts "/" as a separator.
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    // Absolute drive paths past MAX_PATH need the long-path prefix.
    if (wide.size() >= MAX_PATH - 12 && wide.size() > 2 && wide[1] == L':' && wide.rfind(L"\\\\?\\", 0) != 0)
        wide = L"\\\\?\\" + wide;
    // Relative and \\server paths stay unprefixed at any length.
    return wide;
}
}  // namespace platform::win32
