// folder_reader.h: the door to one folder opened and read an entry at a
// time, each entry sorted into picture, folder or neither: the system's half
// of the picture walk (io/picture_walk.h), which is the only one to use it.
// (A small folder listed whole, each entry with its status, is files.h's
// listFolderEntries.)
//
// What each system implements, and where:
//                                          Linux                           Windows
//   FolderHandle CloseFolder rootWithSlashes linux/folder_reader_linux.cpp   win32/folder_reader_win32.cpp
//   openFolder readNextEntry                 linux/folder_reader_linux.cpp   win32/folder_reader_win32.cpp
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

// The system's open folder (a directory stream, a find handle), owned by an
// OpenedFolder.
struct FolderHandle;
struct CloseFolder {
    void operator()(FolderHandle* folder) const;
};
using OpenedFolder = std::unique_ptr<FolderHandle, CloseFolder>;

// The root the user gave with "/" between names (on Windows each "\" becomes "/").
std::string rootWithSlashes(std::string root);
// Opens `path` as a folder, as `name` inside `parent` when there is one;
// null when it is not a readable folder.
OpenedFolder openFolder(const FolderHandle* parent, const std::string& name, const std::string& path, FolderId& id);
// The next entry; false at the end of the folder, `failed` set when reading
// stopped on an error instead.
bool readNextEntry(FolderHandle& folder, Entry& entry, bool& failed);

// Shared by every system.
bool isPictureName(std::string_view name);
inline bool isHiddenName(std::string_view name) { return !name.empty() && name[0] == '.'; }

}  // namespace platform::folder_reader
