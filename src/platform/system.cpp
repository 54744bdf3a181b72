// Clock, names, configuration folder and the open-URL request, each with the
// test override that platform.h promises.
#include "platform/platform.h"

#include <SDL.h>
#include <malloc.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <climits>
#include <cstdlib>
#include <vector>

namespace platform {

void limitAllocatorArenas() { mallopt(M_ARENA_MAX, 2); }
void releaseFreeMemory() { malloc_trim(0); }
namespace {
std::optional<std::uint32_t> fakeTicks;
// Read by the loader threads: atomic, with the lowest value meaning "not set".
std::atomic<std::int64_t> fakeWallClock{INT64_MIN};
std::optional<LocalTime> fakeTime;
std::optional<std::optional<std::string>> fakeUser;
std::optional<std::optional<std::string>> fakeHost;
std::function<bool(const std::string&)> urlOpener;

bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// `text` with every byte that `escape` picks written as %XX.
template <typename Escape>
std::string percentEncode(const std::string& text, Escape escape) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (escape(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string fileUrl(const std::string& path) {
    return "file://" + percentEncode(path, [](unsigned char c) {
               return !(std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~');
           });
}
}  // namespace

bool isWebAddress(const std::string& url) {
    std::size_t schemeEnd;
    if (startsWithNoCase(url, "http://")) schemeEnd = 7;
    else if (startsWithNoCase(url, "https://")) schemeEnd = 8;
    else return false;
    return url.size() > schemeEnd;
}

std::string encodeUrl(const std::string& address) {
    static const std::string unsafe = "\"<>\\^`{|}";
    return percentEncode(address, [](unsigned char c) {
        return c <= 0x20 || c >= 0x7F || unsafe.find(static_cast<char>(c)) != std::string::npos;
    });
}

std::uint32_t tickCount() {
    if (fakeTicks) return *fakeTicks;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

std::int64_t monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::int64_t wallClockSeconds() {
    if (std::int64_t fake = fakeWallClock.load(); fake != INT64_MIN) return fake;
    return static_cast<std::int64_t>(time(nullptr));
}

LocalTime localTime() {
    if (fakeTime) return *fakeTime;
    time_t now = time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    LocalTime t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    return t;
}

std::optional<std::string> userName() {
    if (fakeUser) return *fakeUser;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return std::nullopt;
    return std::string(found->pw_name);
}

std::optional<std::string> computerName() {
    if (fakeHost) return *fakeHost;
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) return std::nullopt;
    return std::string(name);
}

bool openUrl(const std::string& urlOrPath) {
    std::string url;
    if (isWebAddress(urlOrPath)) {
        // Another program gets it: only URL characters, the rest encoded.
        url = encodeUrl(urlOrPath);
    } else {
        // A local file the user asked to see (the feed list): only an existing regular file.
        if (urlOrPath.empty() || urlOrPath.find("://") != std::string::npos) return false;
        char* resolved = realpath(urlOrPath.c_str(), nullptr);
        if (!resolved) return false;
        std::string absolute(resolved);
        std::free(resolved);
        struct stat info{};
        if (stat(absolute.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
        url = fileUrl(absolute);
    }
    if (urlOpener) return urlOpener(url);
    return SDL_OpenURL(url.c_str()) == 0;
}

namespace {
// An XDG base folder: the variable when it holds an absolute path, else the
// fallback under the home folder.
std::string xdgFolder(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tarvo";
    const char* home = std::getenv("HOME");
    std::string base = home && home[0] ? home : "";
    if (base.empty()) {
        if (passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir) base = entry->pw_dir;
    }
    return base + fallback;
}
}  // namespace

std::string configDir() { return xdgFolder("XDG_CONFIG_HOME", "/.config/tarvo"); }
namespace {
std::mutex cacheDirMutex;  // loader threads ask while a test may set it
std::optional<std::string> fakeCacheDir;
}  // namespace

std::string cacheDir() {
    {
        std::lock_guard<std::mutex> lock(cacheDirMutex);
        if (fakeCacheDir) return *fakeCacheDir;
    }
    return xdgFolder("XDG_CACHE_HOME", "/.cache/tarvo");
}

namespace testing {
void setTickCount(std::optional<std::uint32_t> ms) { fakeTicks = ms; }
void setLocalTime(std::optional<LocalTime> time) { fakeTime = time; }
void setCacheDir(std::optional<std::string> folder) {
    std::lock_guard<std::mutex> lock(cacheDirMutex);
    fakeCacheDir = std::move(folder);
}
void setWallClock(std::optional<std::int64_t> seconds) { fakeWallClock = seconds.value_or(INT64_MIN); }
void setUserName(std::optional<std::optional<std::string>> name) { fakeUser = std::move(name); }
void setComputerName(std::optional<std::optional<std::string>> name) { fakeHost = std::move(name); }
void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener = std::move(opener); }
}  // namespace testing

}  // namespace platform
