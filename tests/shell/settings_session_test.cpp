// What a settings window edits, end to end on real files: open, edit, save.
#include "shell/settings_session.h"

#include "content/feed_list.h"
#include "core/settings_store.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
// Each test opens a SettingsSession on files below its own temporary directory, edits it as the
// window would, saves, and reads back the list file and the stored settings. The config directory
// is only named here, not made: tests that need a list file create it, and one checks that it
// never appears.
class SettingsSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::setConfigDir(dir.file("config"));
        setSettingsDirectory(dir.file("config"));
    }
    // These paths belong to the whole program, not to the fixture; left set, they would point
    // later tests into this test's directory.
    void TearDown() override {
        setFeedListPath(std::nullopt);
        platform::testing::setConfigDir(std::nullopt);
        setSettingsDirectory("");
    }
    std::string listPath() const { return dir.file("config/tarvo_feeds.txt"); }
    std::string listText() const { return platform::readFile(listPath(), 1 << 20).value_or("<none>"); }
    // Has to stand before `here`, which is built from its path and is destroyed before it.
    TempDir dir;
    CurrentDir here{dir.path()};
};

// The add and edit calls return something true when they refuse, so EXPECT_FALSE means accepted;
// moveFeed is the other way round and returns true when the row moved.
TEST_F(SettingsSessionTest, EditsThenOkWriteTheFileAndTheValuesChanged) {
    std::filesystem::create_directories(dir.file("config"));
    std::filesystem::create_directories(dir.file("My Photos"));
    std::ofstream(listPath(), std::ios::binary) << "[RSS:feeds]\nA;http://a.example/\n";
    SettingsSession session = SettingsSession::open();
    EXPECT_TRUE(session.notices.empty());
    EXPECT_FALSE(session.addFeed(" B ", " https://b.example/rss "));
    EXPECT_TRUE(session.moveFeed(1, -1));
    EXPECT_FALSE(session.moveFeed(0, -1)) << "the first row goes no higher";
    EXPECT_FALSE(session.addFolder(dir.file("My Photos")));
    // Not an address, so it is taken as a photo tag and lands after the folder in photos().
    EXPECT_FALSE(session.addFeedOrTag("sky"));
    EXPECT_EQ(SettingsSession::photoKind(session.photos()[0]), "Folder");
    EXPECT_EQ(SettingsSession::photoKind(session.photos()[1]), "Tag");
    session.values.mode = 1;
    const SettingsSession::Saved saved = session.save();
    ASSERT_TRUE(saved.ok) << saved.message;
    EXPECT_EQ(listText(), "[RSS:feeds]\nB;https://b.example/rss\nA;http://a.example/\n\n[FLICKR_RSS:populartags]\n" +
                              dir.file("My Photos") + "\nsky\n");
    EXPECT_EQ(peekSetting("GLLayer_curModeType"), 1);
    EXPECT_FALSE(peekSetting("GLLayer_curFontScale")) << "only what changed";
}

TEST_F(SettingsSessionTest, WhatCannotBeWrittenIsRefusedAndNothingChanges) {
    SettingsSession session = SettingsSession::open();
    // The file separates name and address by a semicolon, so "a;b" could not be read back as one
    // name.
    EXPECT_TRUE(session.addFeed("a;b", "http://x.example/"));
    EXPECT_TRUE(session.addFeed("News", "ftp://x.example/"));
    EXPECT_TRUE(session.addFolder(dir.file("gone")));
    EXPECT_TRUE(session.addFeedOrTag("sky;food"));
    EXPECT_TRUE(session.editFeed(0, "x", "http://x.example/")) << "no such row";
    EXPECT_TRUE(session.feeds().empty());
    EXPECT_TRUE(session.photos().empty());
    // With every edit refused there is nothing to store: save() succeeds and does not even create
    // the directory.
    ASSERT_TRUE(session.save().ok);
    EXPECT_FALSE(std::filesystem::exists(dir.file("config"))) << "Cancel or OK without changes write nothing";
}

TEST_F(SettingsSessionTest, AFolderDeletedBeforeOkIsStillWrittenAndTheRestKept) {
    std::filesystem::create_directories(dir.file("Trip"));
    SettingsSession session = SettingsSession::open();
    ASSERT_FALSE(session.addFolder(dir.file("Trip")));
    ASSERT_FALSE(session.addFeed("A", "http://a.example/"));
    EXPECT_TRUE(session.missingFolders().empty());
    // addFolder looks at the disk only when the folder is added. missingFolders looks again, and
    // save() writes the entry whether or not the folder is there.
    std::filesystem::remove(dir.file("Trip"));
    EXPECT_EQ(session.missingFolders(), std::vector<std::string>{dir.file("Trip")}) << "the window asks first";
    ASSERT_TRUE(session.save().ok);
    EXPECT_EQ(listText(), "[RSS:feeds]\nA;http://a.example/\n\n[FLICKR_RSS:populartags]\n" + dir.file("Trip") + "\n");
}

TEST_F(SettingsSessionTest, TheValuesAreStoredEvenWhenTheFeedListWasChangedElsewhere) {
    std::filesystem::create_directories(dir.file("config"));
    std::ofstream(listPath(), std::ios::binary) << "[RSS:feeds]\nA;http://a.example/\n";
    // Both are opened before either saves, so both start from the list with A alone. Once the
    // first has written B, the file is no longer what the second read: its C is not written, B
    // survives, and save() reports failure although the text size of 150 has been stored.
    SettingsSession first = SettingsSession::open(), second = SettingsSession::open();
    ASSERT_FALSE(first.addFeed("B", "http://b.example/"));
    ASSERT_TRUE(first.save().ok);
    ASSERT_FALSE(second.addFeed("C", "http://c.example/"));
    second.values.textPercent = 150;
    const SettingsSession::Saved saved = second.save();
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.changedElsewhere);
    EXPECT_EQ(listText(), "[RSS:feeds]\nA;http://a.example/\nB;http://b.example/\n");
    EXPECT_EQ(peekSetting("GLLayer_curFontScale"), 150);
}

TEST_F(SettingsSessionTest, APhotoSectionNotLastIsNotedOnce) {
    std::filesystem::create_directories(dir.file("config"));
    // Photos come first here, while save() writes them last. Opening alone gives the notice; no
    // edit or save is needed.
    std::ofstream(listPath(), std::ios::binary) << "[FLICKR_RSS:populartags]\nsky\n[RSS:feeds]\nA;http://a.example/\n";
    const SettingsSession session = SettingsSession::open();
    ASSERT_EQ(session.notices.size(), 1u);
    EXPECT_NE(session.notices[0].find("moved to the end"), std::string::npos);
}
}  // namespace
