// The feed store's cursors and restarts, and what readers get when there is nothing.
#include "content/feed_store.h"

#include <gtest/gtest.h>

namespace {
// Builds items with nothing but a title, which the tests feed to a store to follow its two levels
// of cursor: the current source under an integer key, and the current item within that source.
// Items go to the current source, so the order of AddSource() and AddItem() calls decides where
// they land. Since no other field is set, the same items also show how an unset field reads.
FeedItem titled(const std::string& title) { return FeedItem{{ItemField::Title, title}}; }

TEST(FeedStore, SameNameRestartsTheSourceInPlace) {
    FeedStore store;
    store.AddSource(1, "first");
    store.AddSource(1, "news");
    for (int i = 0; i < 2; ++i) store.AddItem(1, titled("old"));
    store.AddSource(1, "last");
    // The sources are now first (0), news (1) and last (2). Naming news again adds no fourth one:
    // the current index moves from 2 to 1, the two old items go and the item cursor returns to -1.
    // Had the old items stayed, the count below would be 7 and not 5.
    store.AddSource(1, "news");
    for (int i = 0; i < 5; ++i) store.AddItem(1, titled("new " + std::to_string(i)));
    EXPECT_EQ(store.SourceCount(1), 3);
    EXPECT_EQ(store.CurrentSourceIndex(1), 1) << "in the position it had, and current";
    EXPECT_EQ(store.CurrentSource(1).currentItem, -1);
    EXPECT_EQ(store.ItemCount(1), 5);
    EXPECT_EQ(store.CurrentSource(1).itemCount, 5);
}

TEST(FeedStore, NamesDifferingInCaseAndKeysAreIndependent) {
    FeedStore store;
    store.AddSource(1, "News");
    store.AddSource(1, "news");
    store.AddSource(3, "news");
    // Key 3 has a source of the same name as one under key 1, so a store that looked up names
    // across keys would show this item under key 1 too.
    store.AddItem(3, titled("photo"));
    EXPECT_EQ(store.SourceCount(1), 2);
    EXPECT_EQ(store.SourceCount(3), 1);
    EXPECT_EQ(store.ItemCount(1), 0);
}

TEST(FeedStore, SourceCursorWraps) {
    FeedStore store;
    store.ClearSources(1);
    for (const char* name : {"a", "b", "c"}) store.AddSource(1, name);
    EXPECT_EQ(store.CurrentSourceIndex(1), 2) << "the last one added";
    // Index 2 is the last of three, so a step forward wraps to 0, and the step back from 0 wraps
    // to 2.
    store.NextSource(1);
    EXPECT_EQ(store.CurrentSource(1).name, "a");
    store.PrevSource(1);
    EXPECT_EQ(store.CurrentSource(1).name, "c");
    store.ClearSources(1);
    store.AddSource(1, "fresh");
    EXPECT_EQ(store.CurrentSourceIndex(1), 0);
}

TEST(FeedStore, ItemCursorStartsBeforeTheFirstAndWraps) {
    FeedStore store;
    store.AddSource(1, "s");
    for (int i = 0; i < 5; ++i) store.AddItem(1, titled(std::to_string(i)));
    std::string seen;
    // Six steps over five items: the cursor goes from -1 to 0, on to 4, then wraps to 0, hence the
    // second "0" at the end of the expected text.
    for (int i = 0; i < 6; ++i) {
        store.NextItem(1);
        seen += store.CurrentItem(1)[ItemField::Title];
    }
    EXPECT_EQ(seen, "012340");
    store.PrevItem(1);
    EXPECT_EQ(store.CurrentItem(1)[ItemField::Title], "4");

    store.AddSource(1, "single");
    store.AddItem(1, titled("only"));
    // The first step leaves -1 for 0; after that, either direction wraps onto the same item.
    for (int step : {1, 1, -1, -1, -1, 1}) {
        step > 0 ? store.NextItem(1) : store.PrevItem(1);
        EXPECT_EQ(store.CurrentSource(1).currentItem, 0);
    }
    EXPECT_EQ(store.CurrentItem(1)[ItemField::Link], "") << "a field never set reads empty";
}

TEST(FeedStore, NothingThereMeansEmptyAnswersAndNoChange) {
    FeedStore store;
    store.NextSource(7);
    store.PrevSource(7);
    store.NextItem(7);
    store.PrevItem(7);
    // Key 7 has no source yet, so the item is dropped and not kept for a source added later.
    store.AddItem(7, titled("lost"));
    EXPECT_EQ(store.CurrentSource(7).name, "");
    EXPECT_EQ(store.CurrentItem(7)[ItemField::Title], "");
    EXPECT_EQ(store.ItemCount(7), 0);
    store.AddSource(7, "empty");
    store.NextItem(7);
    EXPECT_EQ(store.CurrentSource(7).currentItem, -1) << "no items: the cursor stays";
    EXPECT_EQ(store.CurrentItem(7).size(), 0u);
}
}  // namespace
