// The photos of a user's folder, listed on the loader and taken in their
// remembering shuffle: each once a round, and a new run goes on with those
// the last one did not show.
#include "modes/folder_photos.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace {
// Polls until the listing is over (or a few seconds have gone).
void list(FolderPhotos& photos) {
    photos.start();
    for (int i = 0; i < 2000 && !photos.done(); ++i) {
        photos.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::set<std::string> take(FolderPhotos& photos, int count) {
    std::set<std::string> taken;
    for (int i = 0; i < count; ++i) taken.insert(photos.next());
    return taken;
}

class FolderPhotosTest : public testing::Test {
protected:
    void SetUp() override {
        // Pictures by their names; nothing else of the folder is one.
        // Appended, not "p" + a temporary: MinGW's GCC 12 warns of that falsely (-Wrestrict).
        for (int i = 0; i < 10; ++i) std::ofstream(here.file(std::string("p").append(std::to_string(i)) + ".jpg")) << "x";
        std::ofstream(here.file("notes.txt")) << "x";
        std::ofstream(here.file(".hidden.jpg")) << "x";
    }
    CacheHome cache;
    TempDir here;
};

TEST_F(FolderPhotosTest, EachPictureOnceARoundThenAgain) {
    FolderPhotos photos(here.path());
    list(photos);
    ASSERT_TRUE(photos.done());
    EXPECT_TRUE(photos.answered());
    ASSERT_EQ(photos.size(), 10u);
    const std::set<std::string> round = take(photos, 10);
    EXPECT_EQ(round.size(), 10u) << "none twice in a round";
    EXPECT_EQ(round.count(""), 0u);
    EXPECT_EQ(take(photos, 10), round) << "the next round has the same ten";
}

TEST_F(FolderPhotosTest, ANewRunBeginsWithThePicturesNotShown) {
    std::set<std::string> shown;
    {
        FolderPhotos photos(here.path());
        list(photos);
        shown = take(photos, 4);
        for (const std::string& path : shown) photos.shown(path);
    }
    FolderPhotos again(here.path());
    list(again);
    ASSERT_EQ(again.size(), 10u);
    const std::set<std::string> rest = take(again, 6);
    EXPECT_EQ(rest.size(), 6u);
    for (const std::string& path : rest) EXPECT_EQ(shown.count(path), 0u) << path << " was shown last run";
}

TEST_F(FolderPhotosTest, AMissingFolderAnswersWithNothing) {
    FolderPhotos photos(here.file("missing"));
    list(photos);
    EXPECT_TRUE(photos.answered());
    EXPECT_EQ(photos.size(), 0u);
    EXPECT_EQ(photos.next(), "");
}
}  // namespace
