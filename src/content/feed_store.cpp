/*
 * Keeps an ordered list of feed sources, with one cursor over the sources and one over each
 * source's items. AddSource makes its source current, so it comes before the AddItem calls that
 * fill it; with no current source an item is dropped, though true is returned. References handed
 * out may point into the vectors and can dangle once sources or items are added or cleared.
 */
#include "content/feed_store.h"

FeedSource* FeedStore::current() {
    if (currentSource < 0 || currentSource >= static_cast<std::int32_t>(sources.size())) return nullptr;
    return &sources[static_cast<std::size_t>(currentSource)];
}

bool FeedStore::AddSource(const std::string& name) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].name != name) continue;
        // A known name keeps its place in the list; swapping with an empty vector also releases
        // the old items' memory.
        currentSource = static_cast<std::int32_t>(i);
        sources[i].currentItem = -1;
        sources[i].itemCount = 0;
        std::vector<FeedItem>().swap(sources[i].items);
        return true;
    }
    currentSource = static_cast<std::int32_t>(sources.size());
    sources.push_back(FeedSource{name, -1, 0, {}});
    return true;
}

bool FeedStore::AddItem(const FeedItem& item) {
    if (FeedSource* source = current()) {
        ++source->itemCount;
        source->items.push_back(item);
    }
    return true;
}

bool FeedStore::ClearSources() {
    currentSource = 0;
    std::vector<FeedSource>().swap(sources);
    return true;
}

bool FeedStore::NextSource() {
    auto n = static_cast<std::int32_t>(sources.size());
    if (n > 0) currentSource = (currentSource + 1) % n;
    return true;
}

bool FeedStore::PrevSource() {
    auto n = static_cast<std::int32_t>(sources.size());
    // Adding n keeps the remainder from going negative: at 0 of 3, (0 + 3 - 1) % 3 gives 2.
    if (n > 0) currentSource = (currentSource + n - 1) % n;
    return true;
}

FeedSource& FeedStore::CurrentSource() {
    if (FeedSource* source = current()) return *source;
    // Reset on each call, so nothing written through an earlier reference shows up here.
    emptySource = FeedSource{};
    return emptySource;
}

bool FeedStore::NextItem() {
    FeedSource* source = current();
    // From -1 the first step lands on item 0.
    if (source && source->itemCount > 0) source->currentItem = (source->currentItem + 1) % source->itemCount;
    return true;
}

bool FeedStore::PrevItem() {
    FeedSource* source = current();
    if (source && source->itemCount > 0)
        source->currentItem = (source->currentItem + source->itemCount - 1) % source->itemCount;
    return true;
}

FeedItem& FeedStore::CurrentItem() {
    FeedSource* source = current();
    if (source && source->currentItem >= 0 && source->currentItem < static_cast<std::int32_t>(source->items.size()))
        return source->items[static_cast<std::size_t>(source->currentItem)];
    emptyItem.clear();
    return emptyItem;
}

std::int32_t FeedStore::ItemCount() {
    FeedSource* source = current();
    return source ? static_cast<std::int32_t>(source->items.size()) : 0;
}
