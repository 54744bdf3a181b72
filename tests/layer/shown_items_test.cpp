// Two shows side by side in the same mode, as two monitors "each its own"
// have them: each with its own layer, the same sources (a tag's photos in
// the same order, the same feed) and the list of what is on screen shared. Frame after frame they never show the same photo, nor
// the same article, while the source has others; a source of one photo is
// shown on both.
#include "modes/mode_factory.h"
#include "modes/rss_mode.h"
#include "photo_show_fixture.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace {
class ShownItemsTest : public FlickrModeTest {
protected:
    void SetUp() override {
        FlickrModeTest::SetUp();
        for (int i = 1; i <= 4; ++i) server.serve("/p" + std::to_string(i) + ".jpg", fixture("pictures/photo_240x180.jpg"), "image/jpeg");
    }
    void TearDown() override {
        second.shutDown();
        second.releaseContextObjects();
        FlickrModeTest::TearDown();
    }
    // The first show as the saver starts it, and a second one beside it.
    void startBoth(ModeType type) {
        startSaverIn<Nimbra_Mode>(shows, here, type, kTestWidth, kTestHeight, false);
        GLLayer& first = shows.first();
        first.manyShows = true;
        CurrentDir cwd(here.path());
        second.setModeFactory(makeDisplayMode);
        second.showNumber = 1;
        second.manyShows = true;
        second.shownItems = first.shownItems;
        second.display = first.display;
        second.modeOverride = type;
        second.startUp();
        second.createContextObjects();
        second.startCurrentMode();
    }
    // Frames of both until `frames` of them had both shows showing an item
    // of `kind` ("photo", "article"); each such frame's two items.
    std::vector<std::pair<std::string, std::string>> run(const std::string& kind, int frames) {
        std::vector<std::pair<std::string, std::string>> both;
        for (int f = 0; f < 20000 && static_cast<int>(both.size()) < frames; ++f) {
            shows.first().render();
            second.render();
            const std::string a = shows.first().currentMode()->shownItem();
            const std::string b = second.currentMode()->shownItem();
            if (a.rfind(kind + " ", 0) == 0 && b.rfind(kind + " ", 0) == 0) both.emplace_back(a, b);
        }
        return both;
    }
    // A tag of `count` photos, in the same order for both shows.
    void pictures(int count) {
        std::vector<Photo> photos;
        for (int i = 1; i <= count; ++i) photos.push_back({"photo " + std::to_string(i), "/p" + std::to_string(i) + ".jpg", ""});
        tag("sky", photos);
        std::ofstream(here.file("tarvo_feeds.txt")) << "[FLICKR_RSS:populartags]\nsky\n";
    }
    GLLayer second;
};

TEST_F(ShownItemsTest, TwoPhotoShowsNeverShowTheSamePhotoAtOnce) {
    pictures(4);
    startBoth(kPhotoModeType);
    const auto both = run("photo", 3000);
    ASSERT_EQ(both.size(), 3000u) << "both shows showed photos";
    std::set<std::string> seen;
    for (const auto& [a, b] : both) {
        ASSERT_NE(a, b);
        seen.insert(a);
        seen.insert(b);
    }
    EXPECT_EQ(seen.size(), 4u) << "between them, every photo";
}

TEST_F(ShownItemsTest, ATagOfOnePhotoIsShownOnBoth) {
    pictures(1);
    startBoth(kPhotoModeType);
    const auto both = run("photo", 200);
    ASSERT_EQ(both.size(), 200u);
    for (const auto& [a, b] : both) ASSERT_EQ(a, b);
}

TEST_F(ShownItemsTest, TwoRssShowsShowDifferentArticles) {
    std::ofstream feed(here.file("news.xml"));
    feed << "<rss><channel>";
    for (int i = 1; i <= 3; ++i)
        feed << "<item><title>Article " << i << "</title><link>https://news.example/" << i
             << "</link><description>Text of article " << i << ".</description></item>";
    feed << "</channel></rss>\n";
    feed.close();
    // The whole path: the feed is read on the loader, perhaps after the
    // current folder has gone back.
    std::ofstream(here.file("tarvo_feeds.txt")) << "[RSS:feeds]\nNews;" << here.file("news.xml") << "\n";
    startBoth(kRssModeType);
    waitForFeeds(*static_cast<RSS_Mode*>(shows.first().currentMode()));
    waitForFeeds(*static_cast<RSS_Mode*>(second.currentMode()));
    const auto both = run("article", 1500);
    ASSERT_EQ(both.size(), 1500u);
    std::set<std::string> seen;
    for (const auto& [a, b] : both) {
        ASSERT_NE(a, b);
        seen.insert(a);
    }
    EXPECT_EQ(seen.size(), 3u) << "the first show goes through all of them";
}
}  // namespace
