// Files under names outside any code page, and replacing a file that is
// being read.
#include "content/feed_list.h"
#include "core/settings_store.h"
#include "platform/files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
// "Jürgen", Greek, Japanese and an emoji: a user folder no 8-bit code page spells.
const std::string kName = "J\xC3\xBCrgen \xCE\xB1\xCE\xB2 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\x8D";

TEST(WideFiles, EveryFileCallTakesANameOutsideTheCodePage) {
    TempDir dir;
    const std::string folder = dir.path() + "/" + kName + "/Tarvo";
    ASSERT_TRUE(platform::makeDirectories(folder));
    EXPECT_TRUE(platform::fileStatus(folder).folder);
    const std::string file = folder + "/" + kName + ".txt";
    ASSERT_TRUE(platform::replaceFile(file, "first", true));
    ASSERT_TRUE(platform::replaceFile(file, "second", false));
    EXPECT_EQ(platform::readFile(file, 100).value_or("?"), "second");
    EXPECT_EQ(platform::fileStatus(file).size, 6u);
    auto entries = platform::listFolderEntries(folder);
    ASSERT_EQ(entries.size(), 1u) << "no temporary file left";
    EXPECT_EQ(entries[0].name, kName + ".txt");
    {
        platform::MappedFile mapped(file);
        ASSERT_TRUE(mapped.ok());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.data()), mapped.size()), "second");
    }
    {
        platform::FileLock lock(folder + "/lock");
        EXPECT_TRUE(lock.held());
    }
    EXPECT_TRUE(platform::removeFile(file));
    EXPECT_FALSE(platform::fileStatus(file).exists);
}

TEST(WideFiles, TheSettingsFileAndTheFeedListLiveInSuchAFolder) {
    TempDir dir;
    const std::string folder = dir.path() + "/" + kName;
    setSettingsDirectory(folder);
    std::int32_t value = 0;
    readSetting("GLLayer_curModeType", value);
    EXPECT_TRUE(writeSetting("RSS_Mode_rgbidx", 4));
    value = 0;
    EXPECT_TRUE(readSetting("RSS_Mode_rgbidx", value));
    EXPECT_EQ(value, 4);
    setSettingsDirectory("");

    const std::string list = folder + "/tarvo_feeds.txt";
    ASSERT_TRUE(platform::replaceFile(list, "[RSS:feeds]\nNews;http://127.0.0.1:1/news.xml\n", false));
    setFeedListPath(list);
    auto entries = readFeedEntries();
    setFeedListPath(std::nullopt);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "News");
}

// Readers share the file for deletion: a replacement never fails because
// someone is reading (a reader that reads and lets go, as the saver's
// processes do), and every read sees one whole version.
TEST(WideFiles, ReplacingAFileWhileItIsReadNeverFailsNorTearsIt) {
    TempDir dir;
    const std::string file = dir.path() + "/" + kName + ".cfg";
    const std::string a(200000, 'a'), b(300000, 'b');
    ASSERT_TRUE(platform::replaceFile(file, a, false));
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, torn{0};
    std::thread reader([&] {
        while (!done) {
            auto got = platform::readFile(file, 1 << 20);
            if (!got) continue;
            ++reads;
            if (*got != a && *got != b) ++torn;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    int failed = 0;
    for (int i = 0; i < 300; ++i)
        if (!platform::replaceFile(file, i % 2 ? a : b, i % 3 == 0)) ++failed;
    done = true;
    reader.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_GT(reads, 0);
}
}  // namespace
