// picture_walk.h: the pictures of a folder the user keeps (~/Pictures can
// hold 100 000 files, or sit on a slow network mount), listed a batch at a
// time on a loader thread, so the first photo can show after the first batch.
#pragma once

#include "io/cancel_token.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace io {

// Walks a folder tree for pictures, depth first, without recursion on the
// C++ stack. Pictures are regular files (a link to one counts) ending in
// .jpg .jpeg .jpe .png .tga .webp .heic .heif or .hif in any letter case,
// and not empty. Subfolders
// are entered at any depth up to kMaxPictureWalkDepth; names starting with
// "." are skipped (on Windows also hidden or system entries, and cloud files
// that only a download would bring, which are never opened). Each real folder
// is entered once, whatever links or junctions lead to it, so loops end.
//
// It holds one open folder per level of the path it is in, and reads each
// folder as the batches need it, never a whole folder at once. Nothing
// touches the disk before the first next(): build it on any thread.
class PictureWalk {
public:
    // A UTF-8 path with "/" separators (Windows also takes "\").
    explicit PictureWalk(std::string root);
    ~PictureWalk();
    PictureWalk(const PictureWalk&) = delete;
    PictureWalk& operator=(const PictureWalk&) = delete;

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

constexpr int kMaxPictureWalkDepth = 64;

}  // namespace io
