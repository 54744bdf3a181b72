#include "check_feeds.h"

#include "feed_content.h"
#include "feed_fetch.h"
#include "feed_list.h"
#include "feed_store.h"

#include <string>

namespace {
void report(std::FILE* out, const char* kind, const std::string& name, const FetchReport& r) {
    if (r.ok)
        std::fprintf(out, "%s %s: OK, %d item%s, first: \"%s\"\n", kind, name.c_str(), r.itemCount,
                     r.itemCount == 1 ? "" : "s", r.firstTitle.c_str());
    else
        std::fprintf(out, "%s %s: failed (%s)\n", kind, name.c_str(), r.error.c_str());
    std::fflush(out);
}
}  // namespace

int checkFeeds(std::FILE* out) {
    InitContent();
    bool any = false;
    // Keys of their own, so nothing a mode shows is touched.
    constexpr int kRssCheckKey = 101, kPhotoCheckKey = 103;
    for (const FeedEntry& entry : readFeedEntries()) {
        FetchReport r;
        any |= FetchRssFeed(entry.name, kRssCheckKey, entry.url, &r);
        report(out, "feed", entry.name + " <" + entry.url + ">", r);
    }
    for (const std::string& tag : readPopularTags()) {
        FetchReport r;
        any |= FetchPhotoFeed(tag, kPhotoCheckKey, &r);
        report(out, "photos", tag, r);
    }
    theFeedStore().ClearSources(kRssCheckKey);
    theFeedStore().ClearSources(kPhotoCheckKey);
    return any ? 0 : 1;
}
