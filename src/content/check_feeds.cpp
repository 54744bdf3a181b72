#include "content/check_feeds.h"

#include "content/feed_batch.h"
#include "content/feed_content.h"
#include "content/feed_list.h"
#include "content/feed_store.h"
#include "platform/platform.h"

#include <chrono>
#include <cstdio>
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
    if (r.origin == platform::Origin::SavedFresh) where = " (" + savedCopy(r.savedAt) + ")";
    else if (r.origin == platform::Origin::SavedStale) where = " (" + savedCopy(r.savedAt) + ", network: " + r.networkError + ")";
    if (r.ok)
        std::fprintf(out, "%s %s: OK, %d item%s%s, first: \"%s\"\n", kind, name.c_str(), r.itemCount,
                     r.itemCount == 1 ? "" : "s", where.c_str(), r.firstTitle.c_str());
    else
        std::fprintf(out, "%s %s: failed (%s)\n", kind, name.c_str(), r.error.c_str());
    std::fflush(out);
}
}  // namespace

int checkFeeds(std::FILE* out) {
    InitContent();
    const std::string path = feedListPath();
    std::fprintf(out, "feed list: %s\n", path.empty() ? "none (the built-in feeds and tags)" : path.c_str());
    std::vector<FeedRequest> requests;
    const std::vector<FeedEntry> feeds = readFeedEntries();
    for (const FeedEntry& entry : feeds) requests.push_back({entry.name, entry.url, FeedKind::Articles});
    for (const std::string& tag : readPopularTags()) requests.push_back({tag, photoFeedUrl(tag), FeedKind::PhotoTag});

    // Every source at once, as the modes ask for them; the lines in list order.
    FeedBatch batch;
    batch.start(requests);
    while (!batch.poll()) std::this_thread::sleep_for(std::chrono::milliseconds(10));

    bool any = false;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const FeedRequest& r = requests[i];
        FetchReport result;
        any |= addFeed(r.name, r.kind != FeedKind::Articles ? store_key::kPhotosCheck : store_key::kArticlesCheck, batch.result(i), &result);
        if (r.kind != FeedKind::Articles) report(out, "photos", r.name, result);
        else report(out, "feed", r.name + " <" + r.url + ">", result);
    }
    theFeedStore().ClearSources(store_key::kArticlesCheck);
    theFeedStore().ClearSources(store_key::kPhotosCheck);
    return any ? 0 : 1;
}
