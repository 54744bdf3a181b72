// Clock, names, folders and the allocator on Linux (POSIX and glibc).
#include "platform/percent_encode.h"
#include "platform/platform.h"
#include "platform/system_calls.h"

#include <malloc.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace platform {

void limitAllocatorArenas() {
    mallopt(M_ARENA_MAX, 2);
    // Setting the threshold by hand also switches off glibc's own adjustment of it, so it stays at
    // 4 MiB.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
}
void releaseFreeMemory() { malloc_trim(0); }

// Linux keeps a nice value for each thread: its own id names it alone.
void lowerThisThreadPriority() { setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10); }

int thisThreadPriorityDrop() {
    // -1 is a valid nice value as well as getpriority's error result; only errno, cleared first,
    // tells them apart.
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    // On Linux the process id names the main thread, so the result is relative to it: 10 against 0
    // gives 10, and the main thread itself gets 0.
    const int process = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    return errno == 0 ? own - process : 0;
}

namespace {
std::uint64_t monotonicNowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole milliseconds, rounded down: 12 s and 345678901 ns give 12345.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback under the home folder.
std::string xdgFolder(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    // A relative path in the variable is ignored, as if it were not set.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tarvo";
    const char* home = std::getenv("HOME");
    std::string base = home && home[0] ? home : "";
    // HOME comes first; the password database is asked only when HOME is unset or empty.
    if (base.empty()) {
        if (passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir) base = entry->pw_dir;
    }
    return base + fallback;
}
}  // namespace

namespace system_calls {
// The cast keeps the low 32 bits, so the count wraps after about 49.7 days; monotonicMs keeps the
// full width.
std::uint32_t tickCount() { return static_cast<std::uint32_t>(monotonicNowMs()); }
std::int64_t monotonicMs() { return static_cast<std::int64_t>(monotonicNowMs()); }
std::int64_t wallClockSeconds() { return static_cast<std::int64_t>(time(nullptr)); }

LocalTime localTime() { return localTimeAt(time(nullptr)); }
}  // namespace system_calls

LocalTime localTimeAt(std::int64_t secondsSince1970) {
    time_t now = static_cast<time_t>(secondsSince1970);
    tm parts{};
    // The _r form fills our own struct, so threads asking at the same time share no buffer.
    localtime_r(&now, &parts);
    LocalTime t;
    // tm counts years from 1900 and months from 0: 124 and 0 mean January 2024.
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    return t;
}

namespace system_calls {
std::optional<std::string> userName() {
    // sysconf answers -1 when it has no fixed limit; 16384 bytes serve then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves `found` null, so
    // both are checked. The name points into `buffer` and has to be copied out before that goes
    // away.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return std::nullopt;
    return std::string(found->pw_name);
}

std::optional<std::string> computerName() {
    char name[HOST_NAME_MAX + 1] = {};
    // A name that is cut short may come without a terminating zero; the last byte is held back
    // from the call and stays zero.
    if (gethostname(name, sizeof name - 1) != 0) return std::nullopt;
    return std::string(name);
}

std::optional<std::string> absoluteRegularFile(const std::string& path) {
    // Given a null buffer, realpath allocates the result, which must be freed here. It follows
    // links and fails when the path does not exist, so the check below sees the real file.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string absolute(resolved);
    std::free(resolved);
    struct stat info{};
    if (stat(absolute.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return absolute;
}

std::string fileOpenTarget(const std::string& absolutePath) {
    return "file://" + percentEncode(absolutePath, [](unsigned char c) {
               return !(std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~');
           });
}

std::string configDir() { return xdgFolder("XDG_CONFIG_HOME", "/.config/tarvo"); }
std::string cacheDir() { return xdgFolder("XDG_CACHE_HOME", "/.cache/tarvo"); }
}  // namespace system_calls

// The path is fixed at build time, but the file is looked for on each call; a build without the
// macro always answers nothing.
std::optional<std::string> installedReadme() {
#ifdef TARVO_INSTALLED_README
    if (isRegularFile(TARVO_INSTALLED_README)) return std::string(TARVO_INSTALLED_README);
#endif
    return std::nullopt;
}

// All three false: an empty command line runs the saver, and an unknown switch does not configure.
LaunchConventions launchConventions() { return {}; }
// Never asked for here: configuring opens the feed list.
bool showSettingsDialog(const SettingsDialog&) { return false; }
// Skips the program's name; with argc 0 both ends are equal and the list is empty.
std::vector<std::string> commandLineArguments(int argc, char** argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }
void attachConsole() {}

// Linux keeps the settings in the settings file.
namespace system_store {
bool available() { return false; }
// `value` is left untouched, so a caller must go by the answer alone.
Read read(const std::string&, std::int32_t&) { return Read::Unavailable; }
Read peek(const std::string&, std::int32_t&) { return Read::Unavailable; }
bool write(const std::string&, std::int32_t) { return false; }
}  // namespace system_store

}  // namespace platform
