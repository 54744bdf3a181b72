// A folder as the user writes it in the feed list, on POSIX: "~" is the home folder.
#include "platform/files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0]) return home;
    if (passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}
}  // namespace

std::string expandUserPath(const std::string& path) {
    if (path == "~" || path.rfind("~/", 0) == 0) {
        const std::string home = homeFolder();
        if (!home.empty()) return home + path.substr(1);
    }
    return path;
}
}  // namespace platform
