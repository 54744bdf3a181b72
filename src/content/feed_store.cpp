/*
 * Keeps two cursors per key, one over its sources and one over the items of each source. AddSource
 * makes a source current, AddItem appends to whichever source is current, and the Next and Prev
 * calls step an index with wraparound. Item operations go through current(), which turns the
 * stored index into a pointer or null. Looking up a new key creates an empty list and index 0.
 */
#include "content/feed_store.h"

FeedStore& theFeedStore() {
    static FeedStore store;
    return store;
}

// The pointer holds only until the key's source list grows or is cleared, so each operation looks
// it up afresh.
FeedSource* FeedStore::current(std::int32_t key) {
    auto& sources = sourcesByKey[key];
    std::int32_t index = currentSourceByKey[key];
    if (index < 0 || index >= static_cast<std::int32_t>(sources.size())) return nullptr;
    return &sources[static_cast<std::size_t>(index)];
}

bool FeedStore::AddSource(std::int32_t key, const std::string& name) {
    auto& sources = sourcesByKey[key];
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].name != name) continue;
        currentSourceByKey[key] = static_cast<std::int32_t>(i);
        // With -1, CurrentItem gives the empty item until NextItem moves to (-1 + 1) % n = 0.
        sources[i].currentItem = -1;
        sources[i].itemCount = 0;
        // Swapping with a temporary releases the memory, which clear() would keep as capacity.
        std::vector<FeedItem>().swap(sources[i].items);
        return true;
    }
    // Taken before the push, the size is the new source's index.
    currentSourceByKey[key] = static_cast<std::int32_t>(sources.size());
    sources.push_back(FeedSource{name, -1, 0, {}});
    return true;
}

bool FeedStore::AddItem(std::int32_t key, const FeedItem& item) {
    if (FeedSource* source = current(key)) {
        ++source->itemCount;
        source->items.push_back(item);
    }
    return true;
}

bool FeedStore::ClearSources(std::int32_t key) {
    currentSourceByKey[key] = 0;
    std::vector<FeedSource>().swap(sourcesByKey[key]);
    return true;
}

bool FeedStore::NextSource(std::int32_t key) {
    auto n = static_cast<std::int32_t>(sourcesByKey[key].size());
    if (n > 0) currentSourceByKey[key] = (currentSourceByKey[key] + 1) % n;
    return true;
}

bool FeedStore::PrevSource(std::int32_t key) {
    auto n = static_cast<std::int32_t>(sourcesByKey[key].size());
    // Adding n keeps the remainder from going negative: index 0 of 3 gives (0 + 3 - 1) % 3 = 2.
    if (n > 0) currentSourceByKey[key] = (currentSourceByKey[key] + n - 1) % n;
    return true;
}

FeedSource& FeedStore::CurrentSource(std::int32_t key) {
    if (FeedSource* source = current(key)) return *source;
    // Callers get a writable reference, so whatever an earlier one wrote is wiped first.
    emptySource = FeedSource{};
    return emptySource;
}

bool FeedStore::NextItem(std::int32_t key) {
    FeedSource* source = current(key);
    if (source && source->itemCount > 0) source->currentItem = (source->currentItem + 1) % source->itemCount;
    return true;
}

bool FeedStore::PrevItem(std::int32_t key) {
    FeedSource* source = current(key);
    if (source && source->itemCount > 0)
        source->currentItem = (source->currentItem + source->itemCount - 1) % source->itemCount;
    return true;
}

FeedItem& FeedStore::CurrentItem(std::int32_t key) {
    FeedSource* source = current(key);
    if (source && source->currentItem >= 0 && source->currentItem < static_cast<std::int32_t>(source->items.size()))
        return source->items[static_cast<std::size_t>(source->currentItem)];
    emptyItem.clear();
    return emptyItem;
}

std::int32_t FeedStore::ItemCount(std::int32_t key) {
    FeedSource* source = current(key);
    return source ? static_cast<std::int32_t>(source->items.size()) : 0;
}
