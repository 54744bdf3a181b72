/*
 * Loads every source of the feed list once, prints a line for each and returns an exit status. Web
 * sources go through one FeedBatch and picture folders through a LoadGroup of their own, so both
 * kinds load side by side while checkFeeds polls them. No source is reported until all have
 * finished. The lines then follow list order, with one index into the requests and another into
 * the folders.
 */
#include "content/check_feeds.h"

#include "content/feed_batch.h"
#include "content/feed_content.h"
#include "content/feed_list.h"
#include "content/feed_store.h"
#include "content/photo_sources.h"
#include "platform/picture_folder.h"
#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace {
// "saved copy of 2026-12-15 09:12", in local time.
std::string savedCopy(std::int64_t when) {
    const platform::LocalTime t = platform::localTimeAt(when);
    char text[64];
    std::snprintf(text, sizeof text, "saved copy of %04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

void report(std::FILE* out, const char* kind, const std::string& name, const FetchReport& r) {
    std::string where;
    const platform::DocumentOrigin& from = r.origin;
    // Gives "OK, 1 item (saved copy of 2026-12-15 09:12), first: ..." for a fresh copy; a stale
    // one also names the network error that made it necessary. Only the OK line prints it.
    if (from.kind == platform::Origin::SavedFresh) where = " (" + savedCopy(from.savedAt) + ")";
    else if (from.kind == platform::Origin::SavedStale) where = " (" + savedCopy(from.savedAt) + ", network: " + from.networkError + ")";
    if (r.ok)
        std::fprintf(out, "%s %s: OK, %d item%s%s, first: \"%s\"\n", kind, name.c_str(), r.itemCount,
                     r.itemCount == 1 ? "" : "s", where.c_str(), r.firstTitle.c_str());
    else
        std::fprintf(out, "%s %s: failed (%s)\n", kind, name.c_str(), r.error.c_str());
    std::fflush(out);
}

// A picture feed: its pictures, and the first one's title.
void reportPictures(std::FILE* out, const std::string& url, const FetchReport& r) {
    // A failure has no count to group, so report() words it as for the other sources.
    if (!r.ok) {
        report(out, "photos", "<" + url + ">", r);
        return;
    }
    std::fprintf(out, "photos <%s>: OK, %s picture%s, first: \"%s\"\n", url.c_str(), groupedCount(r.itemCount).c_str(),
                 r.itemCount == 1 ? "" : "s", r.firstTitle.c_str());
    std::fflush(out);
}

// Filled in by the loader's task without a lock; checkFeeds reads it only once the folder group is
// no longer busy.
struct FolderCount {
    std::uint64_t pictures = 0;
    bool missing = false;
};

// The whole folder listed, on the loader with the feeds; only counted.
void countFolder(platform::LoadGroup& group, const std::string& path, std::shared_ptr<FolderCount> count) {
    // The task holds its own copy of the path and a share of the count, so neither depends on the
    // caller's variables.
    group.submit({}, [path, count](const platform::CancelToken& cancel) -> platform::Apply {
        platform::PictureFolderWalk walk(path);
        std::vector<std::string> batch;
        bool more = true;
        while (more && !cancel.cancelled()) {
            // Emptied on each round, so memory stays at one batch however large the folder is. The
            // last call may add paths and still return false, hence the count is added before
            // `more` is tested again.
            batch.clear();
            more = walk.next(batch, 4096, &cancel);
            count->pictures += batch.size();
        }
        count->missing = walk.rootMissing();
        // The totals are already in `count`, so nothing is left to apply when the group is polled.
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
    platform::LoadGroup folderGroup;
    std::vector<std::shared_ptr<FolderCount>> folders;
    for (const PhotoSourceEntry& source : photos) {
        if (source.kind == PhotoSourceKind::Folder) {
            folders.push_back(std::make_shared<FolderCount>());
            countFolder(folderGroup, source.location, folders.back());
        } else {
            requests.push_back({source.entry, source.kind == PhotoSourceKind::Tag ? photoFeedUrl(source.location) : source.location,
                                source.kind == PhotoSourceKind::Tag ? FeedKind::PhotoTag : FeedKind::Pictures});
        }
    }

    // Every source at once, as the modes ask for them; the lines in list order.
    FeedBatch batch;
    // Passes a copy: `requests` is still needed below for names, addresses and kinds.
    batch.start(requests);
    // batch.poll() collects the web answers in the condition itself; the folder group needs its
    // own poll in the body. With no web requests the batch is done at once and only the folders
    // are waited for.
    while (!batch.poll() || folderGroup.busy()) {
        folderGroup.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    bool any = false;
    // Uses batch.result(), so it may run only after the loop above. `|=` calls addFeed even when
    // an earlier source has already loaded.
    auto add = [&](std::size_t i) {
        const FeedRequest& r = requests[i];
        FetchReport result;
        any |= addFeed(r.name, r.kind != FeedKind::Articles ? store_key::kPhotosCheck : store_key::kArticlesCheck, batch.result(i), &result);
        return result;
    };
    // Articles were queued first, so they hold the first feeds.size() requests. With two feeds,
    // then a tag, a folder and a picture feed, the tag is request 2, the folder is folders[0] and
    // the picture feed is request 3.
    std::size_t request = 0;
    for (; request < feeds.size(); ++request) report(out, "feed", requests[request].name + " <" + requests[request].url + ">", add(request));
    std::size_t folder = 0;
    for (const PhotoSourceEntry& source : photos) {
        if (source.kind == PhotoSourceKind::Folder) {
            const FolderCount& count = *folders[folder++];
            const std::string name = source.entry;
            // Tested before the count, since a missing folder also has zero pictures.
            if (count.missing) {
                std::fprintf(out, "photos %s: failed (no such folder: %s)\n", name.c_str(), source.location.c_str());
            } else if (count.pictures == 0) {
                std::fprintf(out, "photos %s: failed (no pictures)\n", name.c_str());
            } else {
                // Folders never pass through add(), so their success is noted here.
                any = true;
                std::fprintf(out, "photos %s: OK, %s picture%s\n", name.c_str(), groupedCount(count.pictures).c_str(),
                             count.pictures == 1 ? "" : "s");
            }
            std::fflush(out);
        } else if (source.kind == PhotoSourceKind::Feed) {
            reportPictures(out, source.location, add(request++));
        } else {
            report(out, "photos", source.entry, add(request++));
        }
    }
    theFeedStore().ClearSources(store_key::kArticlesCheck);
    theFeedStore().ClearSources(store_key::kPhotosCheck);
    return any ? 0 : 1;
}
