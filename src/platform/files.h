// files.h: the door to files, folders, locks, mapped files and the user's
// folders. Paths are UTF-8 with "/" between folders on every system.
//
// What each system implements, and where:
//                                   Linux                           Windows
//   fileStatus makeDirectories      linux/files_linux.cpp           win32/files_win32.cpp
//   readFile replaceFile removeFile linux/files_linux.cpp           win32/files_win32.cpp
//   canWriteFile linkTarget         linux/files_linux.cpp           win32/files_win32.cpp
//   markUsed listFolderEntries      linux/files_linux.cpp           win32/files_win32.cpp
//   FileLock MappedFile             linux/files_linux.cpp           win32/files_win32.cpp
//   absoluteRegularFile             linux/system_linux.cpp          win32/system_win32.cpp
//   system_calls::configDir         linux/system_linux.cpp          win32/system_win32.cpp
//   system_calls::cacheDir          linux/system_linux.cpp          win32/system_win32.cpp
//   installedReadme                 linux/system_linux.cpp          win32/system_win32.cpp
//   expandUserPath                  linux/user_path_linux.cpp       win32/user_path_win32.cpp
//   picturesFolder                  linux/folder_reader_linux.cpp   win32/folder_reader_win32.cpp
// configDir, cacheDir and isRegularFile are system.cpp's, with the overrides
// of testing.h. A folder read an entry at a time, for the picture walk, is
// the door folder_reader.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// $XDG_CONFIG_HOME/tarvo, or ~/.config/tarvo (%APPDATA%\Tarvo on Windows); not created here.
std::string configDir();
// $XDG_CACHE_HOME/tarvo, or ~/.cache/tarvo (%LOCALAPPDATA%\Tarvo\cache on Windows); not created here.
std::string cacheDir();
// The documentation installed with the program, where the system keeps it
// (on Windows the README beside the program, else in the programs folder's
// Tarvo, where the installer puts it); nothing when it is not there.
std::optional<std::string> installedReadme();

// Files and folders (Windows reaches them through its wide-character calls).
struct FileStatus {
    bool exists = false;
    bool regular = false;
    bool folder = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // since 1970
};
FileStatus fileStatus(const std::string& path);  // links followed
bool isRegularFile(const std::string& path);
// Makes the folder and the missing ones above it, private to the user.
bool makeDirectories(const std::string& path);
// At most `maxBytes` of a regular file; nothing when it cannot be read. `cut`
// (when given) says whether the file held more. Readers never stop another
// process from replacing the file.
std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes, bool* cut = nullptr);
// Replaces the file atomically: a temporary file in the same folder (named
// `<file>.<unique>.tmp`), then a rename over it, so a reader sees the old file
// or the new one. `durable` also flushes the file and the rename to the disk
// before returning (settings); without it a crash may lose the new file but
// never leaves half of one (cached copies that can be fetched again).
bool replaceFile(const std::string& path, std::initializer_list<std::string_view> pieces, bool durable);
inline bool replaceFile(const std::string& path, std::string_view contents, bool durable) {
    return replaceFile(path, {contents}, durable);
}
bool removeFile(const std::string& path);
// Whether this user may change the file: false when it is marked read-only
// or its permissions do not allow writing (a missing file: false).
bool canWriteFile(const std::string& path);
// The file that `path` names once every link is followed; `path` itself when
// it is no link, or a link that cannot be followed. Writing a file through a
// link replaces the file the link names, so that the link stays.
std::string linkTarget(const std::string& path);
// Sets the file's modified time to now (the disk cache's "last used").
void markUsed(const std::string& path);
struct FolderEntry {
    std::string name;
    FileStatus status;
};
// Every entry of a folder at once, each with its status, "." and ".." left
// out; empty when it cannot be read. For small folders (the cache's, the
// settings'); a folder of pictures is read an entry at a time through
// folder_reader.h.
std::vector<FolderEntry> listFolderEntries(const std::string& path);
// A folder as the user writes it in the feed list: "~" and "~/..." start at
// the home folder; on Windows %NAME% is taken from the environment and "\"
// becomes "/". Anything else is returned as it is.
std::string expandUserPath(const std::string& path);

// An exclusive lock on a lock file (made when missing) that every process of
// the user respects, held for the object's life. Waits for another holder,
// unless `wait` is false: then `busy` says another process holds it.
class FileLock {
public:
    explicit FileLock(const std::string& path, bool wait = true);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return handle != kNone; }
    bool busy() const { return heldElsewhere; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle = kNone;
    bool heldElsewhere = false;
};

// A whole file mapped read-only into memory (fonts: FreeType reads them from
// memory, which also spares it the system's path encodings).
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    bool ok() const { return bytes != nullptr; }
    const unsigned char* data() const { return bytes; }
    std::size_t size() const { return length; }

private:
    const unsigned char* bytes = nullptr;
    std::size_t length = 0;
    [[maybe_unused]] std::intptr_t handle = -1;  // the mapping's own handle where the system has one
};

// The absolute form of an existing regular file's path; nothing otherwise
// (a folder, a device, a missing file).
std::optional<std::string> absoluteRegularFile(const std::string& path);

// The user's pictures folder: on Windows the known folder FOLDERID_Pictures;
// on Linux XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (else
// ~/.config/user-dirs.dirs), a value of "$HOME/..." or an absolute path,
// given whether or not it exists; without a usable line, ~/Pictures. A value
// of the home folder itself is how that file turns the folder off: then
// ~/Pictures if it is a folder, else nothing, never the whole home folder (a
// walk through everything the user has). Nothing when there is no home.
std::optional<std::string> picturesFolder();

}  // namespace platform
