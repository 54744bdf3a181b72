// feed_fetch.h: RSS feeds and the public photo feed of a tag, downloaded,
// parsed and added to the feed store.
//
// A document loaded from a URL is kept for 900 seconds (DocumentCache) and
// used again without a download; a failed reload leaves the old entry unused.
// Each "item" element becomes one FeedItem of the source `name` under `key`.
// A fetch either adds the source with all its items and returns true, or
// changes nothing and returns false.
#pragma once

#include <cstdint>
#include <string>

// Why a fetch did not add anything, and what it found when it did; for
// `tarvo --check-feeds`.
struct FetchReport {
    bool ok = false;
    std::string error;     // "HTTP 404", "timed out", "not XML", "no items", ...
    int itemCount = 0;
    std::string firstTitle;
    bool fromCache = false;
};

bool FetchRssFeed(const std::string& name, std::int32_t key, const std::string& url, FetchReport* report = nullptr);
bool FetchPhotoFeed(const std::string& tag, std::int32_t key, FetchReport* report = nullptr);

// "http://" + PhotoFeedHost + "/services/feeds/photos_public.gne?tags=" + tag + "&format=rss_200".
std::string photoFeedUrl(const std::string& tag);
// $TARVO_PHOTO_FEED_HOST, or the photo service's public feed host.
std::string PhotoFeedHost();

// Empties the document cache.
void clearDocumentCache();
