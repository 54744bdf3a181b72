// The settings file: parsing, the first-read rule and the atomic rewrite.
#include "core/settings_store.h"

#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include <cerrno>
#include <charconv>
#include <map>
#include <optional>

namespace {
std::string directoryOverride;
bool readOnly = false;
// More than any real settings file; a huge file is read this far and no further.
constexpr std::size_t kMaxRead = 1u << 20;

std::string settingsDirectory() { return directoryOverride.empty() ? platform::configDir() : directoryOverride; }

bool makeDirectories(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string trim(std::string_view text) {
    std::size_t b = text.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    std::size_t e = text.find_last_not_of(" \t\r");
    return std::string(text.substr(b, e - b + 1));
}

// Reads the file into name -> value; lines that do not parse are left out.
// Nothing when the file cannot be read as a regular file.
std::optional<std::map<std::string, std::int32_t>> readAll(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    bool cut = false;
    while (true) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() >= kMaxRead) {
            cut = true;
            break;
        }
    }
    close(fd);
    // A line that the limit cut in two counts as missing; it is never read, nor written back, cut.
    if (cut) {
        text.resize(kMaxRead);
        text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    }
    std::map<std::string, std::int32_t> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string name = trim(line.substr(0, eq));
        std::string number = trim(line.substr(eq + 1));
        if (name.empty() || name.find('\0') != std::string::npos) continue;
        std::int64_t parsed = 0;
        auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
        if (error != std::errc() || rest != number.data() + number.size() || number.empty()) continue;
        if (parsed < INT32_MIN || parsed > INT32_MAX) continue;
        values[name] = static_cast<std::int32_t>(parsed);
    }
    return values;
}

bool writeAll(const std::string& directory, const std::map<std::string, std::int32_t>& values) {
    std::string text = "# Tarvo settings: name=value, signed 32-bit; a negative value means the default.\n";
    for (const auto& [name, value] : values) text += name + "=" + std::to_string(value) + "\n";
    std::string temporary = directory + "/.settings.XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) ok = false;
        else done += static_cast<std::size_t>(put);
    }
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temporary.c_str(), (directory + "/settings").c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    // The rename is only durable once the folder is.
    if (ok) {
        int folder = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            fsync(folder);
            close(folder);
        }
    }
    return ok;
}

// Temporary files that a crashed writer left behind (older than ten minutes:
// a live writer renames its own within milliseconds).
void removeStaleTemporaries(const std::string& directory) {
    DIR* folder = opendir(directory.c_str());
    if (!folder) return;
    const time_t now = time(nullptr);
    while (dirent* entry = readdir(folder)) {
        if (std::strncmp(entry->d_name, ".settings.", 10) != 0) continue;
        std::string path = directory + "/" + entry->d_name;
        struct stat info{};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && now - info.st_mtime > 600) unlink(path.c_str());
    }
    closedir(folder);
}

// Every read-modify-write of the file, in this process and in every other
// saver of the user (XScreenSaver runs one a monitor), holds this lock.
class SettingsLock {
public:
    explicit SettingsLock(const std::string& directory)
        : fd(open((directory + "/settings.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd >= 0)
            while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~SettingsLock() {
        if (fd >= 0) close(fd);  // closing lets the lock go
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    int fd;
};

bool isValidName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (c == '=' || c == '\n' || c == '\r' || c == '\0') return false;
    return true;
}
}  // namespace

std::string settingsFilePath() { return settingsDirectory() + "/settings"; }
void setSettingsDirectory(const std::string& directory) { directoryOverride = directory; }
void setSettingsReadOnly(bool value) { readOnly = value; }

bool readSetting(const std::string& name, std::int32_t& value) {
    std::string directory = settingsDirectory();
    std::string path = directory + "/settings";
    struct stat info{};
    if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        // First read of the first run: the store comes into being holding 0
        // under the name read, and the caller sees "missing". Under the lock,
        // and only if no other process made it meanwhile.
        if (!readOnly && isValidName(name) && makeDirectories(directory)) {
            SettingsLock lock(directory);
            if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) writeAll(directory, {{name, 0}});
        }
        value = -1;
        return false;
    }
    auto values = readAll(path);
    if (!values) {
        value = -1;
        return false;
    }
    if (auto found = values->find(name); found != values->end()) value = found->second;
    return true;
}

bool writeSetting(const std::string& name, std::int32_t value) {
    if (readOnly || !isValidName(name)) return false;
    std::string directory = settingsDirectory();
    if (!makeDirectories(directory)) return false;
    std::string path = directory + "/settings";
    SettingsLock lock(directory);
    removeStaleTemporaries(directory);
    struct stat info{};
    bool exists = stat(path.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) return false;  // never replace a folder or a device
    auto values = exists ? readAll(path) : std::map<std::string, std::int32_t>{};
    if (!values) return false;
    (*values)[name] = value;
    return writeAll(directory, *values);
}
