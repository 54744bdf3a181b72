// folder_reader.h: the door to a folder read an entry at a time: the
// system's half of the picture folder walk (io/picture_folder.h), which is
// the only one to use it.
//
// What each system implements, and where:
//                                      Linux                           Windows
//   OpenFolder CloseFolder rootPath    linux/folder_reader_linux.cpp   win32/folder_reader_win32.cpp
//   openFolder readEntry               linux/folder_reader_linux.cpp   win32/folder_reader_win32.cpp
// isPictureName is folder_reader.cpp's, the same on every system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::folder_reader {

// A real folder, whatever path led to it: device and inode on POSIX, volume
// serial number and file ID on Windows.
struct FolderId {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FolderId&) const = default;
};

enum class EntryKind {
    Picture,  // a non-empty regular file with a picture's name
    Folder,   // a folder to enter (links followed)
    Skipped,  // passed over for a reason worth reporting
    Other,    // anything else, hidden entries included
};

struct Entry {
    EntryKind kind = EntryKind::Other;
    std::string name;  // for pictures and folders only
};

struct OpenFolder;
struct CloseFolder {
    void operator()(OpenFolder* folder) const;
};
using Folder = std::unique_ptr<OpenFolder, CloseFolder>;

// The root as the system spells a folder path, "/" between names.
std::string rootPath(std::string root);
// Opens `path` as a folder, as `name` inside `parent` when there is one;
// null when it is not a readable folder.
Folder openFolder(const OpenFolder* parent, const std::string& name, const std::string& path, FolderId& id);
// The next entry; false at the end of the folder, `failed` set when reading
// stopped on an error instead.
bool readEntry(OpenFolder& folder, Entry& entry, bool& failed);

// Shared by every system.
bool isPictureName(std::string_view name);
inline bool isHiddenName(std::string_view name) { return !name.empty() && name[0] == '.'; }

}  // namespace platform::folder_reader
