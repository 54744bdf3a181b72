// feed_parse.h: RSS and Atom feeds and the public photo feed of a tag,
// parsed into items and added to the feed store (feed_download.h brings the
// document's bytes).
//
// Two halves, so that the slow one runs off the window thread: loadFeed()
// downloads (through the disk cache) and parses a document into plain items
// on any thread; addFeed() puts them into the store on the window thread. Each
// "item" element becomes one FeedItem of the source `name` in `store`. An
// add either adds the source with all its items and returns true, or changes
// nothing and returns false. FetchRssFeed and FetchPhotoFeed do both halves
// in one call, for tests and tools that may wait.
#pragma once

#include "content/feed_store.h"
#include "io/web_cache.h"

#include <cstdint>
#include <string>
#include <vector>

// What a document's items are read for: an RSS mode's articles, the photo
// service's feed of a tag (the picture and paragraph of each description), or
// any feed with pictures (one picture an item; items without one left out).
enum class FeedKind { Articles, PhotoTag, Pictures };

// A parsed feed: its items, or why there are none; and where the document came from.
struct LoadedFeed {
    bool ok = false;
    std::string error;  // "HTTP 404", "timed out", "not XML", "no items", "no pictures", ...
    std::string title;  // the channel's or the Atom feed's own title
    std::vector<FeedItem> items;
    io::DocumentOrigin origin;
};

// Why a fetch did not add anything, and what it found when it did; for
// `tarvo --check-feeds`.
struct FetchReport {
    bool ok = false;
    std::string error;
    int itemCount = 0;
    std::string firstTitle;
    io::DocumentOrigin origin;
};

// Any thread.
LoadedFeed loadFeed(const std::string& url, FeedKind kind, const io::CancelToken* cancel = nullptr);
// Window thread.
bool addFeed(FeedStore& store, const std::string& name, const LoadedFeed& feed, FetchReport* report = nullptr);

// Upper camel case, as the system's documents name them (layer/nimbra_mode.h
// lists the kept names).
bool FetchRssFeed(FeedStore& store, const std::string& name, const std::string& url, FetchReport* report = nullptr);
bool FetchPhotoFeed(FeedStore& store, const std::string& tag, FetchReport* report = nullptr);

// "https://" + PhotoFeedHost + "/services/feeds/photos_public.gne?tags=" + tag + "&format=rss_200",
// the tag escaped as a query value. A host given with "http://" or
// "https://" in front keeps its own scheme.
std::string photoFeedUrl(const std::string& tag);
// $TARVO_PHOTO_FEED_HOST (a host, or a scheme and a host), or the photo service's public feed host.
std::string PhotoFeedHost();
