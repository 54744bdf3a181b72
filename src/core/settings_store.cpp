// The settings file: parsing, the first-read rule and the atomic rewrite.
#include "core/settings_store.h"

#include "io/ascii_text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/store.h"

#include <charconv>
#include <map>
#include <optional>

namespace {
std::string directoryOverride;
bool readOnly = false;
// More than any real settings file; a huge file is read this far and no further.
constexpr std::size_t kMaxRead = 1u << 20;

std::string settingsDirectory() { return directoryOverride.empty() ? platform::configDir() : directoryOverride; }

std::string trim(std::string_view text) { return io::trimmed(text, " \t\r"); }

// Reads the file into name -> value; lines that do not parse are left out.
// Nothing when the file cannot be read as a regular file.
std::optional<std::map<std::string, std::int32_t>> readAll(const std::string& path) {
    bool cut = false;
    std::optional<std::string> read = platform::readFile(path, kMaxRead, &cut);
    if (!read) return std::nullopt;
    std::string& text = *read;
    // A line that the limit cut in two counts as missing; it is never read, nor written back, cut.
    if (cut) text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    std::map<std::string, std::int32_t> values;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::string_view line = io::nextLine(text, start);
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
    return platform::replaceFile(directory + "/settings", text, true);
}

// Temporary files that a crashed writer left behind (older than ten minutes:
// a live writer renames its own within milliseconds).
void removeStaleTemporaries(const std::string& directory) {
    const std::int64_t tenMinutesAgo = (platform::wallClockSeconds() - 600) * 1000000000;
    for (const platform::FolderEntry& entry : platform::listFolderEntries(directory)) {
        const std::string& name = entry.name;
        // Today's writers name them settings.<unique>.tmp; earlier ones .settings.<unique>.
        bool temporary = (name.rfind("settings.", 0) == 0 && name.size() > 13 && name.compare(name.size() - 4, 4, ".tmp") == 0) ||
                         name.rfind(".settings.", 0) == 0;
        if (temporary && entry.status.regular && entry.status.modifiedNs < tenMinutesAgo) platform::removeFile(directory + "/" + name);
    }
}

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

// The system's own store (the registry), where there is one, with the same
// first-read rule as the file.
bool readSystemSetting(const std::string& name, std::int32_t& value) {
    using platform::system_store::Read;
    std::int32_t stored = 0;
    switch (platform::system_store::read(name, stored)) {
    case Read::Found: value = stored; return true;
    case Read::Missing: return true;  // the caller's default stays
    case Read::Created:
    case Read::Unavailable: break;
    }
    value = -1;
    return false;
}

bool readSetting(const std::string& name, std::int32_t& value) {
    if (directoryOverride.empty() && platform::system_store::available()) {
        if (readOnly) {
            // A snapshot must not make the store: it reads what is there, if anything.
            if (std::optional<std::int32_t> stored = peekSetting(name)) value = *stored;
            return true;
        }
        return readSystemSetting(name, value);
    }
    std::string directory = settingsDirectory();
    std::string path = directory + "/settings";
    if (!platform::fileStatus(path).exists) {
        // First read of the first run: the store comes into being holding 0
        // under the name read, and the caller sees "missing". Under the lock,
        // and only if no other process made it meanwhile.
        if (!readOnly && isValidName(name) && platform::makeDirectories(directory)) {
            platform::FileLock lock(directory + "/settings.lock");
            if (!platform::fileStatus(path).exists) writeAll(directory, {{name, 0}});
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

std::optional<std::int32_t> peekSetting(const std::string& name) {
    if (directoryOverride.empty() && platform::system_store::available()) {
        std::int32_t stored = 0;
        if (platform::system_store::peek(name, stored) == platform::system_store::Read::Found) return stored;
        return std::nullopt;
    }
    auto values = readAll(settingsFilePath());
    if (!values) return std::nullopt;
    if (auto found = values->find(name); found != values->end()) return found->second;
    return std::nullopt;
}

bool writeSetting(const std::string& name, std::int32_t value) {
    if (readOnly || !isValidName(name)) return false;
    if (directoryOverride.empty() && platform::system_store::available()) return platform::system_store::write(name, value);
    std::string directory = settingsDirectory();
    if (!platform::makeDirectories(directory)) return false;
    std::string path = directory + "/settings";
    platform::FileLock lock(directory + "/settings.lock");
    removeStaleTemporaries(directory);
    platform::FileStatus status = platform::fileStatus(path);
    if (status.exists && !status.regular) return false;  // never replace a folder or a device
    auto values = status.exists ? readAll(path) : std::map<std::string, std::int32_t>{};
    if (!values) return false;
    (*values)[name] = value;
    return writeAll(directory, *values);
}
