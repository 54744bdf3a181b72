#include "modes/photo_folder.h"

#include "io/picture_folder.h"

#include <algorithm>
#include <utility>

PhotoFolder::PhotoFolder(std::string path)
    : root(std::move(path)), walk(std::make_shared<io::PictureFolderWalk>(root)), random(std::random_device{}()) {}

PhotoFolder::~PhotoFolder() { group.abandon(); }

void PhotoFolder::start() { ask(kFirstBatch); }

void PhotoFolder::ask(std::size_t count) {
    asking = true;
    // The walk is only ever used by one job at a time: the next batch is asked
    // for once this one is in.
    group.submit({}, [this, walk = walk, count](const io::CancelToken& cancel) -> io::Apply {
        auto batch = std::make_shared<std::vector<std::string>>();
        const bool more = walk->next(*batch, count, &cancel);
        const bool missing = walk->rootMissing();
        return [this, batch, more, missing] {
            asking = false;
            rootMissing = missing;
            finished = !more;
            take(std::move(*batch));
            // A batch may come back empty while the walk goes on (a folder of other files).
            firstAnswered = !paths.empty() || finished;
        };
    });
}

void PhotoFolder::poll() {
    group.poll();
    if (!finished && !asking) ask(firstAnswered ? kBatch : kFirstBatch);
}

void PhotoFolder::take(std::vector<std::string>&& batch) {
    for (std::string& path : batch) {
        ++listed;
        if (paths.size() < kMaxFolderPhotos) {
            paths.push_back(std::move(path));
            // A random place among those not yet shown this round.
            std::uniform_int_distribution<std::size_t> place(cursor, paths.size() - 1);
            std::swap(paths.back(), paths[place(random)]);
        } else if (cursor < paths.size()) {
            // Kept with the chance every listed picture has: the list is a sample.
            std::uniform_int_distribution<std::uint64_t> keep(0, listed - 1);
            if (keep(random) < paths.size()) {
                std::uniform_int_distribution<std::size_t> place(cursor, paths.size() - 1);
                paths[place(random)] = std::move(path);
            }
        }
    }
}

std::size_t PhotoFolder::heapBytes() const {
    std::size_t bytes = paths.capacity() * sizeof(std::string);
    for (const std::string& path : paths) {
        // A short path lives inside the string itself; a longer one has a block of its own.
        const char* inside = reinterpret_cast<const char*>(&path);
        if (path.data() < inside || path.data() >= inside + sizeof path) bytes += path.capacity() + 1;
    }
    return bytes;
}

std::string PhotoFolder::next() {
    if (paths.empty()) return {};
    if (cursor >= paths.size()) {
        std::shuffle(paths.begin(), paths.end(), random);
        cursor = 0;
    }
    return paths[cursor++];
}
