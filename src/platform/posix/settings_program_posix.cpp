// The desktop's settings program on Linux: tarvo-settings from this
// program's own folder (where the package installs both), never one found
// on PATH, run without a shell.
#include "platform/platform.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

extern char** environ;

namespace platform {
namespace {
constexpr const char* kSettingsProgram = "tarvo-settings";

// A variable that is set but empty counts as no display.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

std::optional<std::string> besideThisProgram(const char* name) {
    char self[PATH_MAX];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return std::nullopt;
    std::string path(self, static_cast<std::size_t>(length));
    // Keeps everything up to and including the last slash: /opt/x/saver becomes
    // /opt/x/tarvo-settings.
    path = path.substr(0, path.rfind('/') + 1) + name;
    struct stat info{};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0) return std::nullopt;
    return path;
}
}  // namespace

std::optional<int> runSettingsProgram(const std::vector<std::string>& arguments) {
    if (!hasDisplay()) return std::nullopt;
    const std::optional<std::string> program = besideThisProgram(kSettingsProgram);
    if (!program) return std::nullopt;
    std::vector<std::string> words{*program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `words`, which must neither grow nor go away before
    // the spawn. The program's own path is the first word, as argv[0].
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program->c_str(), nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR waits again. From here
    // on a failure is 1 and not nullopt, which is kept for a program that never started.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return 1;
    // A child ended by a signal has no exit status and counts as 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace platform
