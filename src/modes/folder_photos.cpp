#include "modes/folder_photos.h"

#include "io/picture_walk.h"
#include "modes/shown_record.h"

#include <algorithm>
#include <utility>

FolderPhotos::FolderPhotos(std::string path)
    : root(std::move(path)), walk(std::make_shared<io::PictureWalk>(root)),
      order(shownRecordPath("folder " + root)), random(std::random_device{}()) {}

void FolderPhotos::start() { ask(kFirstBatch); }

void FolderPhotos::ask(std::size_t count) {
    asking = true;
    // The record is read with the first batch, before any path is taken in.
    std::string record = recalled ? std::string() : shownRecordPath("folder " + root);
    recalled = true;
    // The walk is only ever used by one job at a time: the next batch is asked
    // for once this one is in.
    group.submit({}, [this, walk = walk, count, record](const io::CancelToken& cancel) -> io::Apply {
        auto shown = std::make_shared<std::vector<std::uint64_t>>();
        if (!record.empty()) *shown = readShownRecord(record);
        auto batch = std::make_shared<std::vector<std::string>>();
        const bool more = walk->next(*batch, count, &cancel);
        return [this, shown, batch, more] {
            asking = false;
            finished = !more;
            order.recall(*shown);
            take(std::move(*batch));
            if (finished) order.listingDone();
            // A batch may come back empty while the walk goes on (a folder of
            // other files), or hold only pictures shown before.
            firstAnswered = firstAnswered || order.unseen() > 0 || finished;
        };
    });
}

void FolderPhotos::poll() {
    group.poll();
    if (!finished && !asking) ask(firstAnswered ? kBatch : kFirstBatch);
}

void FolderPhotos::take(std::vector<std::string>&& batch) {
    for (std::string& path : batch) keep(std::move(path));
}

void FolderPhotos::keep(std::string&& path) {
    ++listed;
    const std::uint64_t hash = nameHash(path);
    if (paths.size() < kMaxFolderPhotos) {
        order.add(static_cast<std::uint32_t>(paths.size()), hash);
        paths.push_back(std::move(path));
        return;
    }
    // Kept with the chance every listed picture has: the list is a sample.
    std::uniform_int_distribution<std::uint64_t> keepIt(0, listed - 1);
    if (keepIt(random) >= paths.size()) return;
    if (const std::optional<std::uint32_t> slot = order.replaceRandomUnseen(hash)) paths[*slot] = std::move(path);
}

std::size_t FolderPhotos::heapBytes() const {
    std::size_t bytes = paths.capacity() * sizeof(std::string) + order.heapBytes();
    for (const std::string& path : paths) {
        // A short path lives inside the string itself; a longer one has a block of its own.
        const char* inside = reinterpret_cast<const char*>(&path);
        if (path.data() < inside || path.data() >= inside + sizeof path) bytes += path.capacity() + 1;
    }
    return bytes;
}

std::string FolderPhotos::next() {
    const std::optional<std::uint32_t> slot = order.next();
    return slot ? paths[*slot] : std::string();
}

void FolderPhotos::shown(const std::string& path) { order.shown(nameHash(path)); }
