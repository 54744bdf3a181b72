/*
 * Fetches the listed feeds, photo tags and photo feeds and counts the pictures of the listed
 * folders, all at the same time, then prints one line for each source in list order. Feeds and
 * tags go into one request list for a batch, folders to a load group, and a loop polls both until
 * neither has work left. The result is 0 when at least one source gave something to show,
 * otherwise 1.
 */
#include "content/check_feeds.h"

#include "content/feed_batch.h"
#include "content/feed_content.h"
#include "content/feed_list.h"
#include "content/feed_store.h"
#include "content/photo_sources.h"
#include "content/source_check.h"
#include "io/picture_walk.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace {
void report(std::FILE* out, const std::string& what, const std::string& answer) {
    std::fprintf(out, "%s: %s\n", what.c_str(), answer.c_str());
    std::fflush(out);
}

// Written by the job on the loader and read by checkFeeds only after the group is no longer busy.
struct FolderCount {
    std::uint64_t pictures = 0;
    bool missing = false;
};

// The whole folder listed, on the loader with the feeds; only counted.
void countFolder(io::LoadGroup& group, const std::string& path, std::shared_ptr<FolderCount> count) {
    // The job holds the path and the count by value, so both live as long as it does; the result
    // is written in place, which leaves the returned function nothing to do.
    group.submit({}, [path, count](const io::CancelToken& cancel) -> io::Apply {
        io::PictureWalk walk(path);
        std::vector<std::string> batch;
        bool more = true;
        while (more && !cancel.cancelled()) {
            // Emptied each time, so memory holds one batch however large the folder is; the last
            // batch is still added when next returns false.
            batch.clear();
            more = walk.next(batch, 4096, &cancel);
            count->pictures += batch.size();
        }
        count->missing = walk.rootMissing();
        return [] {};
    });
}
}  // namespace

int checkFeeds(std::FILE* out) {
    InitContent();
    const std::string path = feedListPath();
    std::fprintf(out, "feed list: %s\n", path.empty() ? "none (the built-in feeds and tags)" : path.c_str());
    std::vector<FeedRequest> requests;
    const std::vector<FeedEntry> feeds = readFeedEntries();
    for (const FeedEntry& entry : feeds) requests.push_back({entry.name, entry.url, FeedKind::Articles});
    const std::vector<PhotoSourceEntry> photos = readPhotoSources();
    io::LoadGroup folderGroup;
    std::vector<std::shared_ptr<FolderCount>> folders;
    for (const PhotoSourceEntry& source : photos) {
        if (source.kind == PhotoSourceKind::Folder) {
            folders.push_back(std::make_shared<FolderCount>());
            countFolder(folderGroup, source.location, folders.back());
        } else {
            // The order matters, as results are found again by index: with two feeds, then a tag,
            // a folder and a photo feed, the feeds are requests 0 and 1, the tag 2 and the photo
            // feed 3.
            requests.push_back({source.entry, source.kind == PhotoSourceKind::Tag ? photoFeedUrl(source.location) : source.location,
                                source.kind == PhotoSourceKind::Tag ? FeedKind::PhotoTag : FeedKind::Pictures});
        }
    }

    // Every source at once, as the modes ask for them; the lines in list order.
    FeedBatch batch;
    batch.start(requests);
    while (!batch.poll() || folderGroup.busy()) {
        folderGroup.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    bool any = false;
    // Each answer as the mode would take it: into a store of the check's own,
    // gone when the check is.
    FeedStore checked;
    auto answered = [&](std::size_t i) {
        const FeedRequest& r = requests[i];
        const LoadedFeed& feed = batch.result(i);
        // The call on the right of |= runs even when any is already true, so no feed is left out
        // of the store.
        any |= addFeed(checked, r.name, feed);
        return fetchAnswer(feed, r.kind);
    };
    std::size_t request = 0;
    for (; request < feeds.size(); ++request)
        report(out, "feed " + requests[request].name + " <" + requests[request].url + ">", answered(request));
    std::size_t folder = 0;
    for (const PhotoSourceEntry& source : photos) {
        if (source.kind == PhotoSourceKind::Folder) {
            // A folder took no request, so only its own index moves on.
            const FolderCount& count = *folders[folder++];
            any |= !count.missing && count.pictures > 0;
            report(out, "photos " + source.entry, folderAnswer(count.missing, count.pictures, source.location));
        } else if (source.kind == PhotoSourceKind::Feed) {
            report(out, "photos <" + source.location + ">", answered(request++));
        } else {
            report(out, "photos " + source.entry, answered(request++));
        }
    }
    return any ? 0 : 1;
}
