// Clock, names, folders and the shell's "open" on Windows.
#include "platform/platform.h"
#include "platform/system_calls.h"
#include "platform/win32/wide.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <malloc.h>

#include <ctime>
#include <vector>

namespace platform {

// The C runtime's heap has no per-thread arenas to limit.
void limitAllocatorArenas() {}
void releaseFreeMemory() { _heapmin(); }

void lowerThisThreadPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

int thisThreadPriorityDrop() {
    const int priority = GetThreadPriority(GetCurrentThread());
    return priority == THREAD_PRIORITY_ERROR_RETURN ? 0 : THREAD_PRIORITY_NORMAL - priority;
}

namespace {
std::string knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path) folder = win32::narrow(path);
    CoTaskMemFree(path);
    return folder;
}

LocalTime fromSystemTime(const SYSTEMTIME& time) {
    LocalTime t;
    t.year = time.wYear;
    t.month = time.wMonth;
    t.day = time.wDay;
    t.hour = time.wHour;
    t.minute = time.wMinute;
    t.second = time.wSecond;
    return t;
}

std::string programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got == 0) return {};
        if (got < path.size()) {
            path.resize(got);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::string() : win32::narrow(path.substr(0, slash));
}
}  // namespace

namespace system_calls {
std::uint32_t tickCount() { return GetTickCount(); }

// The performance counter: the tick count moves in steps of 10-16 ms, too
// coarse for a 15 ms frame pace.
std::int64_t monotonicMs() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<std::int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<std::int64_t>(now.QuadPart / frequency * 1000 + now.QuadPart % frequency * 1000 / frequency);
}

std::int64_t wallClockSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

LocalTime localTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return fromSystemTime(now);
}

}  // namespace system_calls

LocalTime localTimeAt(std::int64_t secondsSince1970) {
    // 100-ns ticks since 1601, then the system's own time-zone rules.
    ULARGE_INTEGER ticks;
    ticks.QuadPart = static_cast<ULONGLONG>((secondsSince1970 + 11644473600LL) * 10000000LL);
    FILETIME utc{ticks.LowPart, ticks.HighPart};
    SYSTEMTIME universal{}, local{};
    if (!FileTimeToSystemTime(&utc, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return {};
    return fromSystemTime(local);
}

namespace system_calls {
std::optional<std::string> userName() {
    wchar_t name[257];
    DWORD size = 257;
    if (!GetUserNameW(name, &size) || size == 0) return std::nullopt;
    return win32::narrow(name, static_cast<int>(size - 1));  // the size counts the terminator
}

std::optional<std::string> computerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size)) return std::nullopt;
    return win32::narrow(name, static_cast<int>(size));
}

std::optional<std::string> absoluteRegularFile(const std::string& path) {
    std::wstring wide = win32::widePath(path);
    DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::nullopt;
    std::wstring full(needed, L'\0');
    DWORD got = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (got == 0 || got >= needed) return std::nullopt;
    full.resize(got);
    DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_DEVICE))
        return std::nullopt;
    return win32::narrow(full);
}

std::string fileOpenTarget(const std::string& absolutePath) { return absolutePath; }

bool open(const std::string& target) {
    // The shell wants COM on the calling thread; S_FALSE (already there) is fine.
    static const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    (void)com;
    std::wstring wide = win32::widen(target);
    auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

std::string configDir() {
    std::string base = knownFolder(FOLDERID_RoamingAppData);
    return base.empty() ? std::string() : base + "\\Tarvo";
}

std::string cacheDir() {
    std::string base = knownFolder(FOLDERID_LocalAppData);
    return base.empty() ? std::string() : base + "\\Tarvo\\cache";
}
}  // namespace system_calls

std::optional<std::string> installedReadme() {
    // The installer puts Tarvo.scr into the system folder, where the Screen
    // Saver Settings list it, and its README into the programs folder; a copy
    // unpacked by hand may have the README beside it.
    std::vector<std::string> folders = {programFolder()};
    if (std::string programs = knownFolder(FOLDERID_ProgramFiles); !programs.empty())
        folders.push_back(programs + "\\Tarvo");
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        for (const char* name : {"README.md", "README.txt"})
            if (isRegularFile(folder + "\\" + name)) return folder + "\\" + name;
    }
    return std::nullopt;
}

// The settings dialog is this program's own here.
std::optional<int> runSettingsProgram(const std::vector<std::string>&) { return std::nullopt; }

}  // namespace platform
