// The settings file: first read, values by name, bad lines, atomic writes.
#include "settings_store.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {
// Runs readSetting and writeSetting against a real file in a temporary folder and checks the
// result through the same calls, through the raw text or through stat. The settings folder is a
// subfolder that the fixture does not create: a test either lets the store make it or prepares it,
// good or bad, beforehand. The folder and the read-only switch are global to the process, so they
// are put back after use.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { setSettingsDirectory(dir.file("tarvo")); }
    void TearDown() override { setSettingsDirectory(""); }
    std::string path() const { return dir.file("tarvo/settings"); }
    // The result of mkdir is ignored, so an existing folder is fine. Binary mode keeps line ends
    // and junk bytes as given.
    void writeFile(const std::string& text) {
        mkdir(dir.file("tarvo").c_str(), 0700);
        std::ofstream(path(), std::ios::binary) << text;
    }
    std::string fileText() const {
        std::ifstream in(path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The fallback comes back only when the store can be read but lacks a usable value for the
    // name. Without a store readSetting overwrites it with -1.
    std::int32_t read(const std::string& name, std::int32_t fallback) {
        std::int32_t value = fallback;
        readSetting(name, value);
        return value;
    }
    TempDir dir;
};

// The first read returns false and -1 but leaves 0 in the new file, so the second read succeeds
// with 0. Callers can thus tell a first run from a stored zero.
TEST_F(SettingsTest, FirstReadCreatesTheStoreWithZeroAndReportsMissing) {
    std::int32_t value = 7;
    EXPECT_FALSE(readSetting("GLLayer_curModeType", value));
    EXPECT_EQ(value, -1);
    // The line feed in the search text makes sure that 0 is the whole value.
    EXPECT_NE(fileText().find("GLLayer_curModeType=0\n"), std::string::npos);
    value = 7;
    EXPECT_TRUE(readSetting("GLLayer_curModeType", value));
    EXPECT_EQ(value, 0);
}

TEST_F(SettingsTest, WrittenValuesReadBackAndOthersSurvive) {
    writeSetting("GLLayer_curFontScale", 95);
    writeSetting("RSS_Mode_rgbidx", -2);
    // INT32_MIN is the lowest value that fits, so it checks the edge of the range on the way out
    // and back.
    writeSetting("FLICKR_Mode_rgbidx", INT32_MIN);
    writeSetting("GLLayer_curFontScale", 105);
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 105);
    EXPECT_EQ(read("RSS_Mode_rgbidx", 0), -2);
    EXPECT_EQ(read("FLICKR_Mode_rgbidx", 5), INT32_MIN);
    EXPECT_EQ(read("NULL_Mode_drawbg", 0), 0) << "a missing name leaves the default";
}

TEST_F(SettingsTest, BadLinesCountAsMissingAndTheGoodOnesStay) {
    // Refused are a word, a number above 2147483647, and digits with a trailing letter. Blanks
    // around the name and value and a carriage return at the end are tolerated.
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
    writeSetting("RSS_Mode_rgbidx", 4);
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 95) << "a write keeps what it could read";
    EXPECT_EQ(read("FLICKR_Mode_rgbidx", 5), 3);
    EXPECT_EQ(read("RSS_Mode_rgbidx", 0), 4);
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileGivesDefaultsAndIsLeftAlone) {
    mkdir(dir.file("tarvo").c_str(), 0700);
    // A folder takes the name of the settings file, so it can be neither read as text nor
    // replaced, and the write must report failure.
    mkdir(path().c_str(), 0700);
    std::int32_t value = 3;
    EXPECT_FALSE(readSetting("GLLayer_curModeType", value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(writeSetting("GLLayer_curModeType", 1));
    struct stat info{};
    ASSERT_EQ(stat(path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(SettingsTest, UnwritableFolderReadsMissingAndWritesNothing) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    // Mode 0500 allows listing the folder but not creating files in it. Root ignores such modes,
    // hence the skip.
    mkdir(dir.file("tarvo").c_str(), 0500);
    std::int32_t value = 3;
    EXPECT_FALSE(readSetting("GLLayer_curModeType", value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(writeSetting("GLLayer_curModeType", 1));
}

TEST_F(SettingsTest, ASettingsPathUnderAFileGivesDefaults) {
    // The configuration folder cannot be made at all: reads say missing, writes do nothing.
    std::ofstream(dir.file("blocker")) << "x";
    setSettingsDirectory(dir.file("blocker/tarvo"));
    std::int32_t value = 3;
    EXPECT_FALSE(readSetting("GLLayer_curModeType", value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(writeSetting("GLLayer_curModeType", 1));
}

TEST_F(SettingsTest, HugeFileIsReadAsFarAsItMakesSense) {
    std::string text = "GLLayer_curFontScale=80\n";
    // Four mebibytes without a line feed make one enormous bad line after a good one.
    text += std::string(4 << 20, 'x');
    writeFile(text);
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 80);
    EXPECT_TRUE(writeSetting("RSS_Mode_rgbidx", 2));
    EXPECT_EQ(read("GLLayer_curFontScale", 100), 80);
    EXPECT_LT(fileText().size(), 1000u) << "the junk is not written back";
}

TEST_F(SettingsTest, AKilledWriterNeverLeavesABrokenFile) {
    writeSetting("GLLayer_curFontScale", 100);
    writeSetting("RSS_Mode_rgbidx", 3);
    for (int round = 0; round < 20; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child never returns into the test framework; only the
            // signal ends it.
            for (int i = 0;; ++i) writeSetting("GLLayer_curFontScale", 100 + i % 50);
        }
        // The delay grows from 2000 to 15300 microseconds over the rounds, so the kill lands at
        // different points of a write.
        usleep(2000 + round * 700);
        kill(child, SIGKILL);
        // Waiting makes sure the writer is really gone before the file is read, and leaves no
        // zombie behind.
        waitpid(child, nullptr, 0);
        std::int32_t scale = -1;
        ASSERT_TRUE(readSetting("GLLayer_curFontScale", scale));
        // The child writes 100 to 149 and the starting value is 100, so anything else, including
        // the preset -1, means a damaged file.
        EXPECT_GE(scale, 100);
        EXPECT_LT(scale, 150);
        EXPECT_EQ(read("RSS_Mode_rgbidx", 0), 3) << "the other values survive every write";
    }
}

TEST_F(SettingsTest, ReadOnlyRunsNeverWrite) {
    setSettingsReadOnly(true);
    std::int32_t value = 0;
    readSetting("GLLayer_curModeType", value);
    EXPECT_FALSE(writeSetting("GLLayer_curModeType", 2));
    // Switched back before the last check, and nothing above can leave the test early, so later
    // tests can write again.
    setSettingsReadOnly(false);
    struct stat info{};
    EXPECT_NE(stat(path().c_str(), &info), 0) << "not even the first-read file";
}
}  // namespace
