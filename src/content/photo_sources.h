// photo_sources.h: what each entry of the photo section names.
//
// An entry (text between the ";" of a line of the photo section) is a web
// address of a picture feed (http:// or https://), a folder (an absolute path,
// "~" or "~/...", a file:// address of this computer, and on Windows a drive
// path, a network path or one starting with an environment variable such as
// %USERPROFILE%\Pictures), or otherwise a tag of the photo service, kept
// exactly as written.
#pragma once

#include <string>
#include <vector>

enum class PhotoSourceKind { Tag, Folder, Feed };

struct PhotoSourceEntry {
    PhotoSourceKind kind = PhotoSourceKind::Tag;
    std::string entry;     // as the feed list writes it
    std::string location;  // the tag, the folder's path ("/" separated), or the feed's address
    bool operator==(const PhotoSourceEntry&) const = default;
};

PhotoSourceEntry photoSourceOf(const std::string& entry);
// The photo section's entries (the built-in tags when it has none), each once.
std::vector<PhotoSourceEntry> readPhotoSources();
// The folder's own name, for its title card ("Pictures" for ~/Pictures/).
std::string folderTitle(const std::string& path);
// "1 234": thousands set apart by spaces, as the reports write counts.
std::string groupedCount(unsigned long long count);
