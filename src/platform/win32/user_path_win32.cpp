// A folder as the user writes it in the feed list, on Windows: "~" is the
// profile folder, %NAME% an environment variable (%USERPROFILE%\Pictures),
// and "\" separates folders as "/" does.
#include "platform/files.h"
#include "platform/win32/wide.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace platform {
std::string expandUserPath(const std::string& path) {
    std::string expanded = path;
    if (expanded.find('%') != std::string::npos) {
        const std::wstring wide = win32::widen(expanded);
        const DWORD needed = ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0);
        if (needed > 0 && needed < 32768) {
            std::vector<wchar_t> out(needed);
            if (ExpandEnvironmentStringsW(wide.c_str(), out.data(), needed) > 0) expanded = win32::narrow(out.data());
        }
    }
    if (expanded == "~" || expanded.rfind("~/", 0) == 0 || expanded.rfind("~\\", 0) == 0) {
        std::vector<wchar_t> profile(32768);
        const DWORD length = GetEnvironmentVariableW(L"USERPROFILE", profile.data(), static_cast<DWORD>(profile.size()));
        if (length > 0 && length < profile.size()) expanded = win32::narrow(profile.data()) + expanded.substr(1);
    }
    std::replace(expanded.begin(), expanded.end(), '\\', '/');
    return expanded;
}
}  // namespace platform
