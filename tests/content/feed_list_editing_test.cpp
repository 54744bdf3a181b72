// Opening the feed list the saver reads for a settings window and saving it:
// real files in a temporary folder.
#include "content/feed_list_editing.h"

#include "content/feed_list.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {
namespace fs = std::filesystem;

// Checks what opening, changing and saving the feed list leaves behind, judged by the returned
// SaveResult and by the bytes on disk. The usual path is openFeedListForEditing, a change to
// editing.document in memory, then saveFeedList, which weighs the object against the file as it
// stands at that moment. The fixture makes a temporary folder current and puts the configuration
// folder inside it, so both places searched for the list belong to the test. The configuration
// folder and the given list path are process-wide settings, undone after each test.
class FeedListEditingTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::setConfigDir(config()); }
    // Both settings are made through free functions and outlive the fixture object; left in place,
    // they would send the next test to this one's folder.
    void TearDown() override {
        setFeedListPath(std::nullopt);
        platform::testing::setConfigDir(std::nullopt);
    }
    std::string config() const { return dir.path() + "/config/tarvo"; }
    // Binary mode keeps a newline one byte long on Windows, which the whole-file comparisons
    // depend on. The temporary stream closes at the end of the statement, so the text is on disk
    // before the next call. It makes no folders: the parent must exist.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string read(const std::string& path) { return platform::readFile(path, 64u << 20).value_or("<none>"); }
    TempDir dir;
    // Declared after dir because members are built in declaration order and this one needs
    // dir.path(); destruction runs the other way round.
    CurrentDir here{dir.path()};
};

TEST_F(FeedListEditingTest, WithNoFeedListTheFirstSaveMakesTheConfigurationFoldersOne) {
    FeedListEditing editing = openFeedListForEditing();
    EXPECT_EQ(editing.path, config() + "/tarvo_feeds.txt");
    EXPECT_FALSE(editing.existed);
    // Has to come before the change below: with the document untouched, the save must stop before
    // it makes the folder.
    EXPECT_EQ(saveFeedList(editing).result, SaveResult::Unchanged);
    EXPECT_FALSE(fs::exists(config())) << "nothing changed: nothing written, not even the folder";
    editing.document.feeds.push_back({"A", "http://a.example/", -1});
    EXPECT_EQ(saveFeedList(editing).result, SaveResult::Saved);
    EXPECT_EQ(read(config() + "/tarvo_feeds.txt"), "[RSS:feeds]\nA;http://a.example/\n");
    EXPECT_EQ(feedListPath(), config() + "/tarvo_feeds.txt") << "the saver now reads it";
    EXPECT_EQ(readFeedEntries().front().name, "A");
}

TEST_F(FeedListEditingTest, TheFileEditedIsTheOneTheSaverReads) {
    write(dir.file("tarvo_feeds.txt"), "[RSS:feeds]\nHere;http://here.example/\n");
    EXPECT_EQ(openFeedListForEditing().path, "tarvo_feeds.txt") << "the current folder's";
    write(dir.file("given.txt"), "[RSS:feeds]\nGiven;http://given.example/\n");
    setFeedListPath(dir.file("given.txt"));
    FeedListEditing editing = openFeedListForEditing();
    EXPECT_EQ(editing.path, dir.file("given.txt")) << "--feeds";
    ASSERT_EQ(editing.document.feeds.size(), 1u);
    EXPECT_EQ(editing.document.feeds[0].name, "Given");
}

TEST_F(FeedListEditingTest, ASecondWindowsSaveDoesNotDropTheFirstWindowsChanges) {
    const std::string path = dir.file("tarvo_feeds.txt");
    write(path, "[RSS:feeds]\nA;http://a.example/\n");
    // Both are opened before either saves, so they start from the same one-entry text.
    FeedListEditing first = openFeedListForEditing(), second = openFeedListForEditing();
    first.document.feeds.push_back({"B", "http://b.example/", -1});
    ASSERT_EQ(saveFeedList(first).result, SaveResult::Saved);
    second.document.feeds.push_back({"C", "http://c.example/", -1});
    const SaveOutcome outcome = saveFeedList(second);
    EXPECT_EQ(outcome.result, SaveResult::ChangedElsewhere);
    EXPECT_NE(outcome.message.find("changed by another program"), std::string::npos) << outcome.message;
    EXPECT_EQ(read(path), "[RSS:feeds]\nA;http://a.example/\nB;http://b.example/\n");
    // The first window saves again over its own file: that is no change by another.
    first.document.feeds.push_back({"D", "http://d.example/", -1});
    // Passes only if the first save renewed what this object remembers of the file; measured
    // against the text from opening, the added B would look like someone else's change.
    EXPECT_EQ(saveFeedList(first).result, SaveResult::Saved);
}

TEST_F(FeedListEditingTest, AFileMadeMeanwhileIsNotOverwritten) {
    FeedListEditing editing = openFeedListForEditing();
    fs::create_directories(config());
    // The file appears between opening and saving, so existed, taken at opening, is out of date
    // and the save has to look at the disk again.
    write(config() + "/tarvo_feeds.txt", "[RSS:feeds]\nTheirs;http://theirs.example/\n");
    editing.document.feeds.push_back({"Mine", "http://mine.example/", -1});
    EXPECT_EQ(saveFeedList(editing).result, SaveResult::ChangedElsewhere);
    EXPECT_EQ(read(config() + "/tarvo_feeds.txt"), "[RSS:feeds]\nTheirs;http://theirs.example/\n");
}

TEST_F(FeedListEditingTest, AReadOnlyFileIsLeftAsItWas) {
    const std::string path = dir.file("tarvo_feeds.txt");
    write(path, "[RSS:feeds]\nA;http://a.example/\n");
    fs::permissions(path, fs::perms::owner_read);
    FeedListEditing editing = openFeedListForEditing();
    // Without a real change the save would answer Unchanged and never meet the permissions. On
    // POSIX a file can be replaced with write access to its folder alone, so the file's own
    // read-only state has to be looked at separately.
    editing.document.feeds.clear();
    SaveOutcome outcome = saveFeedList(editing);
    EXPECT_EQ(outcome.result, SaveResult::NotWritable);
    EXPECT_NE(outcome.message.find("read-only"), std::string::npos) << outcome.message;
    EXPECT_EQ(read(path), "[RSS:feeds]\nA;http://a.example/\n");
    fs::permissions(path, fs::perms::owner_all);  // Windows deletes no read-only file
}

#ifndef _WIN32
TEST_F(FeedListEditingTest, AFileInAReadOnlyFolderIsLeftAsItWas) {
    // A writable file in a folder that is not: the replacement cannot be made there.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
    const std::string path = dir.file("tarvo_feeds.txt");
    write(path, "[RSS:feeds]\nA;http://a.example/\n");
    FeedListEditing editing = openFeedListForEditing();
    editing.document.feeds.clear();
    // Read and search rights stay, so the list is still found and read; what goes is the right to
    // create or rename anything in the folder.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const SaveOutcome outcome = saveFeedList(editing);
    // Restored before the checks, so a failing one still leaves a folder that can be emptied.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(outcome.result, SaveResult::NotWritable) << outcome.message;
    EXPECT_EQ(read(path), "[RSS:feeds]\nA;http://a.example/\n");
}

TEST_F(FeedListEditingTest, ALinkIsWrittenThroughAndStaysALink) {
    fs::create_directories(dir.file("dotfiles"));
    const std::string real = dir.file("dotfiles/feeds.txt");
    write(real, "[RSS:feeds]\nA;http://a.example/\n");
    // Set explicitly, since the mode of a new file otherwise depends on the umask; the comparison
    // at the end needs a known 0644.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(real, dir.file("tarvo_feeds.txt"));
    FeedListEditing editing = openFeedListForEditing();
    editing.document.feeds.push_back({"B", "http://b.example/", -1});
    ASSERT_EQ(saveFeedList(editing).result, SaveResult::Saved);
    // is_symlink looks at the name itself without following it, so a save that put a plain file in
    // place of the link is caught here.
    EXPECT_TRUE(fs::is_symlink(dir.file("tarvo_feeds.txt")));
    EXPECT_EQ(read(real), "[RSS:feeds]\nA;http://a.example/\nB;http://b.example/\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
        << "the file replaced keeps its permissions";
}
#endif

TEST_F(FeedListEditingTest, ALargeFileIsEditedWholeAndAHugeOneRefused) {
    const std::string path = dir.file("tarvo_feeds.txt");
    // 4 MiB: the saver reads its first MiB; the window keeps every byte.
    std::string large = "[RSS:feeds]\nA;http://a.example/\n";
    while (large.size() < (4u << 20)) large += "// padding padding padding padding padding padding padding\n";
    // The last section starts beyond 4 MiB and ends the file, so a saved tag lands at the very end
    // and the expected text is simply large plus one line.
    large += "[FLICKR_RSS:populartags]\nsky\n";
    write(path, large);
    FeedListEditing editing = openFeedListForEditing();
    ASSERT_TRUE(editing.refusal.empty()) << editing.refusal;
    editing.document.photos.push_back({"food", -1});
    ASSERT_EQ(saveFeedList(editing).result, SaveResult::Saved);
    EXPECT_EQ(read(path), large + "food\n");

    std::string huge(kMaxEditedFeedList + 1, '/');
    write(path, huge);
    editing = openFeedListForEditing();
    EXPECT_NE(editing.refusal.find("too large"), std::string::npos) << editing.refusal;
    EXPECT_EQ(saveFeedList(editing).result, SaveResult::Unchanged) << "OK with the list untouched is no failure";
    editing.document.feeds.push_back({"B", "http://b.example/", -1});
    // Now there is a change, and writing it would replace text that was never loaded, so the save
    // fails instead.
    EXPECT_EQ(saveFeedList(editing).result, SaveResult::Failed);
    EXPECT_EQ(fs::file_size(path), huge.size()) << "nothing lost";
}

TEST_F(FeedListEditingTest, AFolderInPlaceOfTheFileIsRefused) {
    fs::create_directories(dir.file("a folder"));
    setFeedListPath(dir.file("a folder"));
    const FeedListEditing editing = openFeedListForEditing();
    EXPECT_NE(editing.refusal.find("not a file"), std::string::npos) << editing.refusal;
}
}  // namespace
