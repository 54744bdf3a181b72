// feed_store.h: the sources and items a feed mode shows.
//
// An ordered list of sources, each with its items, a current source and a
// current item per source. Cursors wrap around. Adding a name that is already
// there restarts that source in place instead of adding a second one. Each
// user keeps its own store (the RSS mode its member, --check-feeds a local
// one), so what one reads is never another's.
//
// Where a reader finds nothing (no source, no item yet), it gets an empty
// source or item and the moving operations do nothing: never a crash.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class ItemField : std::int32_t { Title = 2, Link = 4, Description = 8, ImageUrl = 32 };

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
    bool AddSource(const std::string& name);
    bool AddItem(const FeedItem& item);
    bool ClearSources();
    bool NextSource();
    bool PrevSource();
    FeedSource& CurrentSource();
    bool NextItem();
    bool PrevItem();
    FeedItem& CurrentItem();
    std::int32_t ItemCount();

    std::int32_t SourceCount() const { return static_cast<std::int32_t>(sources.size()); }
    std::int32_t CurrentSourceIndex() const { return currentSource; }

private:
    FeedSource* current();

    std::vector<FeedSource> sources;
    std::int32_t currentSource = 0;
    FeedSource emptySource;  // handed out when there is no source
    FeedItem emptyItem;      // handed out when there is no item
};
