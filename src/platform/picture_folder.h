// picture_folder.h: the pictures of a folder the user keeps (~/Pictures can
// hold 100 000 files, or sit on a slow network mount), listed a batch at a
// time on a loader thread, so the first photo can show after the first batch.
#pragma once

#include "platform/cancel_token.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Walks a folder tree for pictures, depth first, without recursion on the
// C++ stack. Pictures are regular files (a link to one counts) ending in
// .jpg .jpeg .jpe .png .tga .webp .heic .heif or .hif in any letter case,
// and not empty. Subfolders
// are entered at any depth up to kMaxPictureFolderDepth; names starting with
// "." are skipped (on Windows also hidden or system entries, and cloud files
// that only a download would bring, which are never opened). Each real folder
// is entered once, whatever links or junctions lead to it, so loops end.
//
// It holds one open folder per level of the path it is in, and reads each
// folder as the batches need it, never a whole folder at once. Nothing
// touches the disk before the first next(): build it on any thread.
class PictureFolderWalk {
public:
    // A UTF-8 path with "/" separators (Windows also takes "\").
    explicit PictureFolderWalk(std::string root);
    ~PictureFolderWalk();
    PictureFolderWalk(const PictureFolderWalk&) = delete;
    PictureFolderWalk& operator=(const PictureFolderWalk&) = delete;

    // Appends up to `maxPaths` more full paths ("/" separators; UTF-8 on
    // Windows, the system's bytes on Linux, not always valid UTF-8). One call
    // reads at most max(maxPaths, 64) folder entries and opens at most one
    // folder, so it may append fewer, even none, while the walk goes on: call
    // again until it returns false, which means nothing more will come. A
    // cancelled token ends the walk.
    bool next(std::vector<std::string>& paths, std::size_t maxPaths, const CancelToken* cancel = nullptr);
    // The root could not be opened as a folder (missing, a file, no
    // permission); known once next() has been called.
    bool rootMissing() const;
    // Entries passed over for a reason worth reporting: a folder that could
    // not be read or was too deep, a cloud file left in the cloud.
    std::uint64_t skipped() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

constexpr int kMaxPictureFolderDepth = 64;

// The user's pictures folder: on Windows the known folder FOLDERID_Pictures;
// on Linux XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (else
// ~/.config/user-dirs.dirs), a value of "$HOME/..." or an absolute path,
// given whether or not it exists; without a usable line, ~/Pictures. A value
// of the home folder itself is how that file turns the folder off: then
// ~/Pictures if it is a folder, else nothing, never the whole home folder (a
// walk through everything the user has). Nothing when there is no home.
std::optional<std::string> picturesFolder();

}  // namespace platform
