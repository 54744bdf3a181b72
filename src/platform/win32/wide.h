// wide.h: UTF-8 to UTF-16 and back for the wide-character calls. Private to
// the Windows room.
#pragma once

#include <string>

namespace platform::win32 {
std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& text);
std::string narrow(const wchar_t* text, int length = -1);
// A path for the wide calls: "/" becomes "\", and a path longer than the
// classic limit gets the "\\?\" prefix.
std::wstring widePath(const std::string& path);
}  // namespace platform::win32
