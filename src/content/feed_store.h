// feed_store.h: the sources and items of the two feed modes, per key.
//
// Under each key (1 for the RSS mode, 3 for the photo mode) an ordered list
// of sources, each with its items, plus a current source per key and a current
// item per source. Cursors wrap around. Adding a name that is already there
// restarts that source in place instead of adding a second one.
//
// Where a reader finds nothing (no source, no item yet), it gets an empty
// source or item and the moving operations do nothing: never a crash.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class ItemField : std::int32_t { Title = 2, Link = 4, Description = 8, ImageUrl = 32 };

// The keys the store is used under: each user of the store has its own, so
// a check of the feed list never touches what a mode shows.
namespace store_key {
inline constexpr std::int32_t kArticles = 1;       // the RSS mode
inline constexpr std::int32_t kPhotos = 3;         // the photo mode
inline constexpr std::int32_t kArticlesCheck = 101;  // --check-feeds, its RSS feeds
inline constexpr std::int32_t kPhotosCheck = 103;    // --check-feeds, its tags
}  // namespace store_key

// Field -> text (UTF-8); a field never set reads as empty.
using FeedItem = std::map<ItemField, std::string>;

struct FeedSource {
    std::string name;
    std::int32_t currentItem = -1;  // -1: no current item yet
    std::int32_t itemCount = 0;
    std::vector<FeedItem> items;
};

// The methods keep the system's upper camel case names (AddSource, ...),
// which its documents use; layer/nimbra_mode.h lists the kept names.
class FeedStore {
public:
    bool AddSource(std::int32_t key, const std::string& name);
    bool AddItem(std::int32_t key, const FeedItem& item);
    bool ClearSources(std::int32_t key);
    bool NextSource(std::int32_t key);
    bool PrevSource(std::int32_t key);
    FeedSource& CurrentSource(std::int32_t key);
    bool NextItem(std::int32_t key);
    bool PrevItem(std::int32_t key);
    FeedItem& CurrentItem(std::int32_t key);
    std::int32_t ItemCount(std::int32_t key);

    std::int32_t SourceCount(std::int32_t key) { return static_cast<std::int32_t>(sourcesByKey[key].size()); }
    std::int32_t CurrentSourceIndex(std::int32_t key) { return currentSourceByKey[key]; }

private:
    FeedSource* current(std::int32_t key);

    std::map<std::int32_t, std::vector<FeedSource>> sourcesByKey;
    std::map<std::int32_t, std::int32_t> currentSourceByKey;
    FeedSource emptySource;  // handed out when there is no source
    FeedItem emptyItem;      // handed out when there is no item
};

FeedStore& theFeedStore();
