// The settings file: first read, values by name, bad lines, atomic writes.
#include "core/settings_store.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#endif
#include <chrono>
#include <ctime>
#include <filesystem>

#include <fstream>
#include <sstream>

namespace {
// Points the settings store at a folder inside a fresh temporary directory, then compares what the
// store answers with what is on disk. The folder does not exist at first, so each test begins as a
// first run. writeFile() and fileText() go around the store, to plant damaged contents and to see
// what a write really left; read() goes through it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { setSettingsDirectory(dir.file("tarvo")); }
    // The directory is set through a free function and outlasts the fixture, while the temporary
    // folder belongs to this one test.
    void TearDown() override { setSettingsDirectory(""); }
    std::string path() const { return dir.file("tarvo/settings"); }
    void writeFile(const std::string& text) {
        // The store may not have made its folder yet, and an ofstream does not create one. A
        // folder already there is no error.
        std::filesystem::create_directory(dir.file("tarvo"));
        std::ofstream(path(), std::ios::binary) << text;
    }
    std::string fileText() const {
        std::ifstream in(path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Drops the success flag, so a missing name shows as the fallback. That holds once a settings
    // file exists; when there is none, readSetting() itself sets the value to -1.
    std::int32_t read(const std::string& name, std::int32_t fallback) {
        std::int32_t value = fallback;
        readSetting(name, value);
        return value;
    }
    TempDir dir;
};

TEST_F(SettingsTest, FirstReadCreatesTheStoreWithZeroAndReportsMissing) {
    // 7 is neither the -1 of a failed first read nor the 0 that is stored, so an untouched value
    // would be noticed.
    std::int32_t value = 7;
    EXPECT_FALSE(readSetting("GLLayer_curModeType", value));
    EXPECT_EQ(value, -1);
    EXPECT_NE(fileText().find("GLLayer_curModeType=0\n"), std::string::npos);
    value = 7;
    // The first call returned false but left the name in the file with 0, so the same call now
    // succeeds.
    EXPECT_TRUE(readSetting("GLLayer_curModeType", value));
    EXPECT_EQ(value, 0);
}

TEST_F(SettingsTest, APeekNeverMakesTheStore) {
    EXPECT_FALSE(peekSetting("GLLayer_curModeType"));
    EXPECT_FALSE(std::filesystem::exists(path())) << "a look makes no file";
    writeSetting("GLLayer_curModeType", 2);
    EXPECT_EQ(peekSetting("GLLayer_curModeType"), 2);
    EXPECT_FALSE(peekSetting("GLLayer_curFontScale")) << "a missing value stays missing";
}

TEST_F(SettingsTest, WrittenValuesReadBackAndOthersSurvive) {
    writeSetting("GLLayer_curFontScale", 95);
    writeSetting("RSS_Mode_rgbidx", -2);
    writeSetting("FLICKR_Mode_rgbidx", INT32_MIN);
    // Writes a name a second time, with two others written in between: the new value must replace
    // 95 without disturbing them.
    writeSetting("GLLayer_curFontScale", 105);
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 105);
    EXPECT_EQ(read("RSS_Mode_rgbidx", 0), -2);
    EXPECT_EQ(read("FLICKR_Mode_rgbidx", 5), INT32_MIN);
    EXPECT_EQ(read("NULL_Mode_drawbg", 0), 0) << "a missing name leaves the default";
}

TEST_F(SettingsTest, BadLinesCountAsMissingAndTheGoodOnesStay) {
    // Each line tests one rule. A word, a number above 2147483647 and digits followed by a letter
    // count as missing, while spaces around the name and value and a carriage return at the end
    // are ignored. Binary junk and a line without an equals sign do not stop the reading of later
    // lines.
    writeFile("GLLayer_curFontScale=95\n"
              "RSS_Mode_rgbidx=seven\n"
              "NULL_Mode_drawbg=99999999999\n"
              "\x01\x02\xff binary junk\n"
              "no equals sign\n"
              "  FLICKR_Mode_rgbidx = 3 \r\n"
              "RSS_Mode_drawbg=1x\n"
              "GLLayer_curModeType=2");
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 95);
    EXPECT_EQ(read("RSS_Mode_rgbidx", 0), 0);
    EXPECT_EQ(read("NULL_Mode_drawbg", 0), 0) << "outside 32 bits";
    EXPECT_EQ(read("FLICKR_Mode_rgbidx", 5), 3);
    EXPECT_EQ(read("RSS_Mode_drawbg", 0), 0);
    EXPECT_EQ(read("GLLayer_curModeType", 0), 2) << "the last line needs no line feed";
    // A write carries the other values over from the file, so one bad line must not cost the good
    // ones.
    writeSetting("RSS_Mode_rgbidx", 4);
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 95) << "a write keeps what it could read";
    EXPECT_EQ(read("FLICKR_Mode_rgbidx", 5), 3);
    EXPECT_EQ(read("RSS_Mode_rgbidx", 0), 4);
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileGivesDefaultsAndIsLeftAlone) {
    std::filesystem::create_directory(dir.file("tarvo"));
    // A directory with the file's own name can be neither read as a file nor replaced by one, so
    // both calls must fail without removing it.
    std::filesystem::create_directory(path());
    std::int32_t value = 3;
    EXPECT_FALSE(readSetting("GLLayer_curModeType", value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(writeSetting("GLLayer_curModeType", 1));
    EXPECT_TRUE(std::filesystem::is_directory(path()));
}

TEST_F(SettingsTest, UnwritableFolderReadsMissingAndWritesNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "folder modes are POSIX's";
#else
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    // Mode 0500 lets the owner list and enter the folder but create nothing in it, so the first
    // read cannot make its file and reports -1.
    mkdir(dir.file("tarvo").c_str(), 0500);
    std::int32_t value = 3;
    EXPECT_FALSE(readSetting("GLLayer_curModeType", value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(writeSetting("GLLayer_curModeType", 1));
#endif
}

TEST_F(SettingsTest, ASettingsPathUnderAFileGivesDefaults) {
    // The configuration folder cannot be made at all: reads say missing, writes do nothing.
    std::ofstream(dir.file("blocker")) << "x";
    // The parent is a regular file, so no folder can be created below it.
    setSettingsDirectory(dir.file("blocker/tarvo"));
    std::int32_t value = 3;
    EXPECT_FALSE(readSetting("GLLayer_curModeType", value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(writeSetting("GLLayer_curModeType", 1));
}

TEST_F(SettingsTest, HugeFileIsReadAsFarAsItMakesSense) {
    std::string text = "GLLayer_curFontScale=80\n";
    // 4 MiB without a line feed, placed after a good line: the reader has to keep what came before
    // it.
    text += std::string(4 << 20, 'x');
    writeFile(text);
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 80);
    EXPECT_TRUE(writeSetting("RSS_Mode_rgbidx", 2));
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 80);
    // A write puts back the values it understood and not the raw text, so the file shrinks to a
    // few short lines.
    EXPECT_LT(fileText().size(), 1000u) << "the junk is not written back";
}

TEST_F(SettingsTest, AKilledWriterNeverLeavesABrokenFile) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a child process made by fork(), which Windows lacks";
#else
    // Both values are stored before the first fork, so there is a complete file to find even if a
    // child is killed before it finishes a single write.
    writeSetting("GLLayer_curFontScale", 100);
    writeSetting("RSS_Mode_rgbidx", 3);
    for (int round = 0; round < 20; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Runs until it is killed and writes 100 to 149 over and over, which gives the range
            // checked below.
            for (int i = 0;; ++i) writeSetting("GLLayer_curFontScale", 100 + i % 50);
        }
        // The wait grows from 2000 to 15300 microseconds over the 20 rounds, so the kill lands at
        // different points of a write.
        usleep(2000 + round * 700);
        kill(child, SIGKILL);
        // The child must be gone before the file is read, and waiting for it also leaves no zombie
        // behind.
        waitpid(child, nullptr, 0);
        std::int32_t scale = -1;
        ASSERT_TRUE(readSetting("GLLayer_curFontScale", scale));
        EXPECT_GE(scale, 100);
        EXPECT_LT(scale, 150);
        EXPECT_EQ(read("RSS_Mode_rgbidx", 0), 3) << "the other values survive every write";
    }
#endif
}

// XScreenSaver runs one saver a monitor: two processes changing their own
// settings at once lose none of each other's.
TEST_F(SettingsTest, TwoProcessesWritingAtOnceLoseNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a child process made by fork(), which Windows lacks";
#else
    // Makes the file before the children start, and gives a third value that neither of them
    // touches.
    writeSetting("GLLayer_curFontScale", 100);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            const std::string name = c == 0 ? "NULL_Mode_drawbg" : "RSS_Mode_rgbidx";
            // Each child changes only its own name, but every write has to carry the other's value
            // along. If both could read the old file and then write in turn, the second would put
            // back an outdated number; 300 for both at the end shows that the last values
            // survived.
            for (int i = 1; i <= 300; ++i) writeSetting(name, i);
            // Leaves at once, so the child neither goes on with the tests nor runs the destructor
            // that belongs to the parent's temporary folder.
            _exit(0);
        }
    }
    for (pid_t child : children) waitpid(child, nullptr, 0);
    EXPECT_EQ(read("NULL_Mode_drawbg", -5), 300);
    EXPECT_EQ(read("RSS_Mode_rgbidx", -5), 300);
    EXPECT_EQ(read("GLLayer_curFontScale", -5), 100);
#endif
}

TEST_F(SettingsTest, ALineCutByTheReadLimitCountsAsMissingAndIsNotWrittenBackCut) {
    // The limit (1 MiB) falls inside the last line's number: "...=12" of "...=123456".
    std::string text = "GLLayer_curFontScale=80\n";
    const std::string tail = "RSS_Mode_rgbidx=123456\n";
    // Sizes the filler so that the file is 4 bytes longer than the limit: 1048580 against 1048576.
    // The last 4 bytes, "456" and the line feed, are then out of reach. The filler is one comment
    // line with its own line feed, so the setting after it starts on a new line.
    text += "# " + std::string((1u << 20) - text.size() - 2 - tail.size() + 4 - 1, 'x') + "\n";
    text += tail;
    writeFile(text);
    EXPECT_EQ(read("RSS_Mode_rgbidx", -7), -7) << "cut, so missing";
    EXPECT_TRUE(writeSetting("NULL_Mode_drawbg", 1));
    // The search matches every number that begins with 12, so it would catch a shortened one of
    // whatever length.
    EXPECT_EQ(fileText().find("RSS_Mode_rgbidx=12"), std::string::npos) << fileText().substr(0, 200);
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 80);
}

TEST_F(SettingsTest, TemporaryFilesOfACrashedWriterAreRemoved) {
    // Besides storing a value, this creates the folder that the files below are placed in.
    writeSetting("GLLayer_curFontScale", 90);
    const std::string stale = dir.file("tarvo/.settings.AbC123");
    std::ofstream(stale) << "half a file";
    const std::string fresh = dir.file("tarvo/.settings.XyZ789");
    std::ofstream(fresh) << "a writer at work";
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Age decides, not the name: this file and the fresh one follow the same pattern, and only the
    // changed time sets them apart.
    std::filesystem::last_write_time(stale, anHourAgo);
    // A second pattern of temporary name, which the clean-up has to recognise as well.
    const std::string staleNow = dir.file("tarvo/settings.4242-7.tmp");
    std::ofstream(staleNow) << "half a file";
    std::filesystem::last_write_time(staleNow, anHourAgo);
    // The clean-up happens as part of a write, so nothing is removed before this call.
    EXPECT_TRUE(writeSetting("GLLayer_curFontScale", 95));
    EXPECT_FALSE(std::filesystem::exists(stale)) << "an hour old: removed";
    EXPECT_FALSE(std::filesystem::exists(staleNow)) << "an hour old: removed";
    EXPECT_TRUE(std::filesystem::exists(fresh)) << "a live writer's file stays";
}

TEST_F(SettingsTest, ReadOnlyRunsNeverWrite) {
    // Applies to the whole process, so it is switched off again before the test ends; later tests
    // need to write.
    setSettingsReadOnly(true);
    std::int32_t value = 0;
    // The result does not matter here: without the read-only switch, this call would create the
    // file.
    readSetting("GLLayer_curModeType", value);
    EXPECT_FALSE(writeSetting("GLLayer_curModeType", 2));
    setSettingsReadOnly(false);
    EXPECT_FALSE(std::filesystem::exists(path())) << "not even the first-read file";
}
}  // namespace
