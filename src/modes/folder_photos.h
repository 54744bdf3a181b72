// folder_photos.h: the photos one of the user's folders gives the photo
// mode, in their remembering shuffle.
//
// The folder is listed on the loader a batch at a time, never on the window
// thread: the first small batch answers quickly, so the show can begin while
// the listing goes on. Paths are shown in a shuffled order that remembers,
// across runs, what it has shown (shuffle_order.h): each path that arrives
// takes a random place among those not yet shown. At most kMaxFolderPhotos
// paths are kept; past that, each new one replaces a random one not yet
// shown, so every picture of a huge folder keeps its chance while memory
// stays bounded. Window thread only, but for the jobs it submits.
#pragma once

#include "io/loader.h"
#include "modes/shuffle_order.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace io { class PictureWalk; }

inline constexpr std::size_t kMaxFolderPhotos = 250000;

// Neither copied nor moved (its load group is neither): the loader's answers
// come back to this object, and its group cancels them when it goes.
class FolderPhotos {
public:
    explicit FolderPhotos(std::string path);

    // Asks for the first batch.
    void start();
    // Takes in what the loader listed, and asks for more while there is more.
    void poll();
    // A picture not yet shown is in, or the listing is over (it may have found none).
    bool answered() const { return firstAnswered; }
    // The listing is over.
    bool done() const { return finished; }
    std::size_t size() const { return paths.size(); }
    // The next picture in the shuffled order; after the last, the order is
    // shuffled again and starts over. Empty when there is none.
    std::string next();
    // The picture at `path` was shown: remembered for the next runs.
    void shown(const std::string& path);

    const std::string& path() const { return root; }
    // The memory the list of paths holds.
    std::size_t heapBytes() const;

    // The first batch and the ones after it.
    static constexpr std::size_t kFirstBatch = 64, kBatch = 2048;

private:
    void ask(std::size_t count);
    void take(std::vector<std::string>&& batch);
    void keep(std::string&& path);

    std::string root;
    std::shared_ptr<io::PictureWalk> walk;
    io::LoadGroup group;
    std::vector<std::string> paths;  // as listed; `order` says which comes when
    ShuffleOrder order;
    std::uint64_t listed = 0;  // pictures the listing found, those not kept included
    bool firstAnswered = false, finished = false, asking = false, recalled = false;
    std::mt19937_64 random;
};
