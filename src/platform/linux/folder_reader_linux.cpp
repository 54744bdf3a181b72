// The picture walk's folders on POSIX, and the XDG pictures folder.
//
// Folders are opened relative to their parent's descriptor, so a path of any
// length works, and identified by the fstat of the open descriptor, which is
// the folder that will be read, links followed.
#include "platform/files.h"
#include "platform/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace folder_reader {

struct FolderHandle {
    DIR* dir = nullptr;
};

void CloseFolder::operator()(FolderHandle* folder) const {
    if (folder->dir) ::closedir(folder->dir);
    delete folder;
}

std::string rootWithSlashes(std::string root) { return root; }

OpenedFolder openFolder(const FolderHandle* parent, const std::string& name, const std::string& path, FolderId& id) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    int fd = parent ? ::openat(::dirfd(parent->dir), name.c_str(), kFlags) : ::open(path.c_str(), kFlags);
    if (fd < 0) return nullptr;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return nullptr;
    }
    id = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    return OpenedFolder(new FolderHandle{dir});
}

bool readNextEntry(FolderHandle& folder, Entry& entry, bool& failed) {
    errno = 0;
    const dirent* found = ::readdir(folder.dir);
    if (!found) {
        failed = errno != 0;
        return false;
    }
    entry.kind = EntryKind::Other;
    const char* name = found->d_name;
    if (isHiddenName(name)) return true;  // "." and ".." too
    const bool picture = isPictureName(name);
    // The entry's own type spares a stat for every file that is not a
    // picture; a link or an unknown type is looked up.
    if (found->d_type == DT_DIR) {
        entry.kind = EntryKind::Folder;
    } else if ((found->d_type == DT_REG && picture) || found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) {
        struct stat info{};
        if (::fstatat(::dirfd(folder.dir), name, &info, 0) != 0) return true;  // gone, or a broken link
        if (S_ISDIR(info.st_mode)) entry.kind = EntryKind::Folder;
        else if (S_ISREG(info.st_mode) && picture && info.st_size > 0) entry.kind = EntryKind::Picture;
    }
    if (entry.kind != EntryKind::Other) entry.name = name;
    return true;
}

}  // namespace folder_reader

namespace {
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0]) return home;
    if (passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs, unquoted and unescaped as
// the shell would; the last line wins, as when the shell reads the file.
std::optional<std::string> picturesLine(const std::string& text) {
    std::optional<std::string> value;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        std::string out;
        bool quoted = !line.empty() && line.front() == '"';
        if (quoted) line.remove_prefix(1);
        bool closed = !quoted;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            if (quoted && c == '"') {
                closed = true;
                break;
            }
            if (!quoted && (c == ' ' || c == '\t' || c == '#' || c == '\r')) break;
            if (c == '\\' && i + 1 < line.size()) c = line[++i];
            out += c;
        }
        if (closed) value = std::move(out);
    }
    return value;
}
}  // namespace

std::optional<std::string> picturesFolder() {
    std::string home = homeFolder();
    if (home.empty()) return std::nullopt;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    const std::string fallback = home + "/Pictures";

    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string dirs = (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::optional<std::string> text = readFile(dirs, 64 * 1024);
    std::optional<std::string> value = text ? picturesLine(*text) : std::nullopt;
    if (!value) return fallback;
    std::string folder;
    if (value->rfind("$HOME", 0) == 0 && (value->size() == 5 || (*value)[5] == '/')) folder = home + value->substr(5);
    else if (!value->empty() && value->front() == '/') folder = *value;
    else return fallback;  // not a form the file may hold
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == home) {
        // The folder is turned off: ~/Pictures only when the user has one.
        if (fileStatus(fallback).folder) return fallback;
        return std::nullopt;
    }
    return folder;
}

}  // namespace platform
