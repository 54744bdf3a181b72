// The feed store's cursors and restarts, and what readers get when there is nothing.
#include "content/feed_store.h"

#include <gtest/gtest.h>

namespace {
// Drives the two cursors of a FeedStore, one over its sources and one over the items of the
// current source. Adding a source makes it current, and added items go to the current source, so
// the order of the Add calls decides where an item lands. Items here carry only a title, which
// leaves Link unset for the check that unset fields read empty.
FeedItem titled(const std::string& title) { return FeedItem{{ItemField::Title, title}}; }

TEST(FeedStore, SameNameRestartsTheSourceInPlace) {
    FeedStore store;
    store.AddSource("first");
    store.AddSource("news");
    for (int i = 0; i < 2; ++i) store.AddItem(titled("old"));
    store.AddSource("last");
    // "last" was current at index 2; naming "news" again moves back to index 1. The count of 5
    // below, not 7, shows that the two old items are gone.
    store.AddSource("news");
    for (int i = 0; i < 5; ++i) store.AddItem(titled("new " + std::to_string(i)));
    EXPECT_EQ(store.SourceCount(), 3);
    EXPECT_EQ(store.CurrentSourceIndex(), 1) << "in the position it had, and current";
    EXPECT_EQ(store.CurrentSource().currentItem, -1);
    EXPECT_EQ(store.ItemCount(), 5);
    EXPECT_EQ(store.CurrentSource().itemCount, 5);
}

TEST(FeedStore, NamesDifferingInCaseAndStoresAreIndependent) {
    FeedStore articles, photos;
    articles.AddSource("News");
    articles.AddSource("news");
    photos.AddSource("news");
    photos.AddItem(titled("photo"));
    EXPECT_EQ(articles.SourceCount(), 2);
    EXPECT_EQ(photos.SourceCount(), 1);
    // The current source "news" has the same name as the one in photos, yet the photo added there
    // does not show up here.
    EXPECT_EQ(articles.ItemCount(), 0);
}

TEST(FeedStore, SourceCursorWraps) {
    FeedStore store;
    // Clearing a store that has no sources yet must be harmless.
    store.ClearSources();
    for (const char* name : {"a", "b", "c"}) store.AddSource(name);
    EXPECT_EQ(store.CurrentSourceIndex(), 2) << "the last one added";
    // From index 2 this wraps to 0, "a"; the step back then wraps from 0 to 2, "c".
    store.NextSource();
    EXPECT_EQ(store.CurrentSource().name, "a");
    store.PrevSource();
    EXPECT_EQ(store.CurrentSource().name, "c");
    store.ClearSources();
    store.AddSource("fresh");
    EXPECT_EQ(store.CurrentSourceIndex(), 0);
}

TEST(FeedStore, ItemCursorStartsBeforeTheFirstAndWraps) {
    FeedStore store;
    store.AddSource("s");
    for (int i = 0; i < 5; ++i) store.AddItem(titled(std::to_string(i)));
    std::string seen;
    // Six steps over five items: the cursor goes from -1 through 0 to 4 and back to 0.
    for (int i = 0; i < 6; ++i) {
        store.NextItem();
        seen += store.CurrentItem()[ItemField::Title];
    }
    EXPECT_EQ(seen, "012340");
    store.PrevItem();
    EXPECT_EQ(store.CurrentItem()[ItemField::Title], "4");

    store.AddSource("single");
    store.AddItem(titled("only"));
    // The first step goes from -1 to 0; with one item, each later step in either direction wraps
    // onto it again.
    for (int step : {1, 1, -1, -1, -1, 1}) {
        step > 0 ? store.NextItem() : store.PrevItem();
        EXPECT_EQ(store.CurrentSource().currentItem, 0);
    }
    EXPECT_EQ(store.CurrentItem()[ItemField::Link], "") << "a field never set reads empty";
}

TEST(FeedStore, NothingThereMeansEmptyAnswersAndNoChange) {
    FeedStore store;
    store.NextSource();
    store.PrevSource();
    store.NextItem();
    store.PrevItem();
    // There is no source to take the item, so it is dropped, not kept for a source added later.
    store.AddItem(titled("lost"));
    EXPECT_EQ(store.CurrentSource().name, "");
    EXPECT_EQ(store.CurrentItem()[ItemField::Title], "");
    EXPECT_EQ(store.ItemCount(), 0);
    store.AddSource("empty");
    store.NextItem();
    EXPECT_EQ(store.CurrentSource().currentItem, -1) << "no items: the cursor stays";
    EXPECT_EQ(store.CurrentItem().size(), 0u);
}
}  // namespace
