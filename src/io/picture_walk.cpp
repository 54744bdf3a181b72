// The picture walk: a stack of open folders, one per level of the
// path it is in, read as far as each batch needs.
#include "io/picture_walk.h"

#include "io/ascii_text.h"

#include "platform/folder_reader.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace io {
namespace {
using namespace platform::folder_reader;

// Enough entries a call that small batches do not return for every few names.
constexpr std::size_t kLeastEntriesPerCall = 64;

struct FolderIdHash {
    std::size_t operator()(const FolderId& id) const {
        return std::hash<std::uint64_t>()(id.file * 0x9E3779B97F4A7C15ull ^ id.volume);
    }
};

// Exactly as long as it needs: a listing can hold 100 000 of these.
std::string join(const std::string& folder, const std::string& name) {
    const bool slash = folder.empty() || folder.back() != '/';
    std::string path;
    path.reserve(folder.size() + slash + name.size());
    path += folder;
    if (slash) path += '/';
    path += name;
    return path;
}
}  // namespace

struct PictureWalk::State {
    struct Level {
        OpenedFolder folder;
        std::string path;
    };
    std::string root;
    std::vector<Level> levels;
    std::unordered_set<FolderId, FolderIdHash> visited;
    // A subfolder met after the call had opened its one folder: the next call
    // opens it first.
    std::optional<std::string> waiting;
    bool started = false;
    bool over = false;
    bool rootMissing = false;
    std::uint64_t skipped = 0;

    void end() {
        over = true;
        levels.clear();
        visited = {};
        waiting.reset();
    }

    void enter(const std::string& name) {
        if (levels.size() > static_cast<std::size_t>(kMaxPictureWalkDepth)) {
            ++skipped;
            return;
        }
        const Level& parent = levels.back();
        std::string path = join(parent.path, name);
        FolderId id;
        OpenedFolder folder = openFolder(parent.folder.get(), name, path, id);
        if (!folder) {
            ++skipped;
            return;
        }
        if (!visited.insert(id).second) return;  // already seen through another link
        levels.push_back({std::move(folder), std::move(path)});
    }

    // False when the root is no folder: the walk is over.
    bool openRoot() {
        started = true;
        FolderId id;
        OpenedFolder folder = openFolder(nullptr, {}, root, id);
        if (!folder) {
            rootMissing = true;
            end();
            return false;
        }
        visited.insert(id);
        levels.push_back({std::move(folder), root});
        return true;
    }

    // Reads entries until the batch is full, the call's entries are spent or
    // the walk ends (false); a second subfolder waits for the next call.
    bool read(std::vector<std::string>& paths, std::size_t maxPaths, bool mayOpen, const CancelToken* cancel) {
        std::size_t entriesLeft = std::max(maxPaths, kLeastEntriesPerCall);
        std::size_t added = 0;
        Entry entry;
        while (!levels.empty()) {
            if (added == maxPaths || entriesLeft == 0) return true;
            if (cancel && cancel->cancelled()) {
                end();
                return false;
            }
            bool failed = false;
            if (!readNextEntry(*levels.back().folder, entry, failed)) {
                if (failed) ++skipped;
                levels.pop_back();
                continue;
            }
            --entriesLeft;
            switch (entry.kind) {
            case EntryKind::Picture:
                paths.push_back(join(levels.back().path, entry.name));
                ++added;
                break;
            case EntryKind::Folder:
                if (!mayOpen) {
                    waiting = std::move(entry.name);
                    return true;
                }
                enter(entry.name);
                mayOpen = false;
                break;
            case EntryKind::Skipped:
                ++skipped;
                break;
            case EntryKind::Other:
                break;
            }
        }
        end();
        return false;
    }
};

PictureWalk::PictureWalk(std::string root) : state_(std::make_unique<State>()) {
    state_->root = rootWithSlashes(std::move(root));
}

PictureWalk::~PictureWalk() = default;

bool PictureWalk::next(std::vector<std::string>& paths, std::size_t maxPaths, const CancelToken* cancel) {
    State& s = *state_;
    if (s.over) return false;
    if (cancel && cancel->cancelled()) {
        s.end();
        return false;
    }
    if (maxPaths == 0) return true;
    // One folder opened a call: the root, or the subfolder the last call met.
    bool mayOpen = true;
    if (!s.started) {
        if (!s.openRoot()) return false;
        mayOpen = false;
    } else if (s.waiting) {
        s.enter(*s.waiting);
        s.waiting.reset();
        mayOpen = false;
    }
    return s.read(paths, maxPaths, mayOpen, cancel);
}

bool PictureWalk::rootMissing() const { return state_->rootMissing; }

std::uint64_t PictureWalk::skipped() const { return state_->skipped; }

}  // namespace io
