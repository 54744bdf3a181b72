// The feed list file, read from a temporary current folder.
#include "content/feed_list.h"
#include "platform/testing.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>

namespace {
// Checks how the feed list is found and how its lines become name and address pairs or tags. The
// readers take no path: they use the given one, else the file in the current folder, else the one
// in the configuration folder, and answer with built-in defaults when nothing usable comes out.
// The fixture keeps a separate temporary folder for each of the last two places, so a test can
// fill them independently and compare whole lists, order included. The final test hands single
// lines to prepareLine directly.
class FeedListTest : public ::testing::Test {
protected:
    // A configuration folder of the test's own: the user's feed list is never read.
    void SetUp() override {
        platform::testing::setConfigDir(config.path() + "/tarvo");
    }
    void TearDown() override {
        setFeedListPath(std::nullopt);
        platform::testing::setConfigDir(std::nullopt);
    }
    void writeConfigList(const std::string& text) {
        std::filesystem::create_directories(config.path() + "/tarvo");
        std::ofstream(config.path() + "/tarvo/tarvo_feeds.txt", std::ios::binary) << text;
    }
    TempDir config;
    // Binary mode, so carriage returns, NUL bytes and the byte order mark reach the reader exactly
    // as the tests spell them.
    void write(const std::string& text) { std::ofstream(dir.file("tarvo_feeds.txt"), std::ios::binary) << text; }
    std::vector<std::pair<std::string, std::string>> entries() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : readFeedEntries()) out.emplace_back(e.name, e.url);
        return out;
    }
    TempDir dir;
    CurrentDir here{dir.path()};
};

using Entries = std::vector<std::pair<std::string, std::string>>;
using Tags = std::vector<std::string>;

TEST_F(FeedListTest, TheListInUseIsGivenThenHereThenInTheConfigFolder) {
    EXPECT_EQ(feedListPath(), "") << "none at all";
    // The places are filled from the weakest to the strongest and the earlier files stay, so each
    // new answer shows precedence and not mere absence.
    writeConfigList("[RSS:feeds]\nFrom config;http://config.example/\n");
    EXPECT_EQ(feedListPath(), config.path() + "/tarvo/tarvo_feeds.txt");
    EXPECT_EQ(entries(), (Entries{{"From config", "http://config.example/"}}));
    write("[RSS:feeds]\nFrom here;http://here.example/\n");
    EXPECT_EQ(feedListPath(), "tarvo_feeds.txt") << "the current folder's list comes first";
    EXPECT_EQ(entries(), (Entries{{"From here", "http://here.example/"}}));
    TempDir elsewhere;
    std::ofstream(elsewhere.file("list.txt")) << "[RSS:feeds]\nGiven;http://given.example/\n";
    setFeedListPath(elsewhere.file("list.txt"));
    EXPECT_EQ(entries(), (Entries{{"Given", "http://given.example/"}})) << "--feeds wins over both";
}

TEST_F(FeedListTest, AListThatIsAFolderUnreadableOrHugeBinaryGivesTheDefaults) {
    const Entries defaults = {{"Slashdot", "http://slashdot.org/rss/index.rss"},
                              {"Engadget", "http://www.engadget.com/rss.xml"}};
    setFeedListPath(dir.path());
    EXPECT_EQ(entries(), defaults) << "a folder";
    setFeedListPath(dir.file("missing.txt"));
    EXPECT_EQ(entries(), defaults) << "missing";
    {
        std::ofstream huge(dir.file("huge.bin"), std::ios::binary);
        std::string block(1 << 20, '\0');
        // A multiply and shift gives the same scattered bytes on each run: i = 0 gives 0, and i =
        // 1 gives 2654435761 >> 13 = 324027, whose low byte is 187.
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u) >> 13);
        for (int i = 0; i < 100; ++i) huge << block;
    }
    setFeedListPath(dir.file("huge.bin"));
    EXPECT_EQ(entries(), defaults) << "100 MB of binary";
    EXPECT_EQ(readPopularTags().size(), 6u);
}

TEST_F(FeedListTest, WithoutTheFileTheDefaultsInOrder) {
    EXPECT_EQ(entries(), (Entries{{"Slashdot", "http://slashdot.org/rss/index.rss"},
                                  {"Engadget", "http://www.engadget.com/rss.xml"}}));
    EXPECT_EQ(readPopularTags(), (Tags{"toronto", "food", "tokyo", "sky", "hongkong", "architecture"}));
}

TEST_F(FeedListTest, EntriesKeepTheirBytes) {
    // A line is split at its first semicolon, so the later one stays in the address; a line with
    // no name or no separator gives no entry. The indented header inside the section is passed
    // over, while [other] ends the section, and a second [RSS:feeds] does not open it again.
    write("\xEF\xBB\xBF[RSS:feeds] anything after the header\r\n"
          "// a comment\n"
          "   \t\n"
          "  Spaced ; http://a.example/feed?x=1;y=2\r\n"
          "NoUrl;\n"
          ";no name\n"
          "no separator at all\n"
          "\t// indented comment\n"
          "  [RSS:feeds]\n"
          "\xC3\xA9lan;http://b.example/\n"
          "Dup;one\n"
          "Dup;two\n"
          "[other]\n"
          "After;http://never.example/\n"
          "[RSS:feeds]\n"
          "Again;http://never.example/\n");
    EXPECT_EQ(entries(), (Entries{{"Spaced ", "http://a.example/feed?x=1;y=2"},  // the address trimmed
                                  {"NoUrl", ""},
                                  {"\xC3\xA9lan", "http://b.example/"},  // UTF-8 letters are letters
                                  {"Dup", "one"},
                                  {"Dup", "two"}}));
}

TEST_F(FeedListTest, SectionsWithNothingUsableGiveTheDefaults) {
    // The lone semicolon splits into empty tags, which are dropped, so both sections exist but
    // yield nothing.
    write("[RSS:feeds]\n// only comments\n\n   \n[FLICKR_RSS:populartags]\n;\n");
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[0].first, "Slashdot");
    EXPECT_EQ(readPopularTags().size(), 6u);
}

TEST_F(FeedListTest, TagsSplitAtSeparatorsAndRunToTheEnd) {
    // The tag reader does not stop at the next header: [RSS:feeds] becomes a tag itself and the
    // line under it splits into two. A blank in front of a tag stays, while the empty piece in
    // a;;b goes.
    write("[FLICKR_RSS:populartags]\n"
          "sky;food; night\n"
          "single\n"
          "trailing;\n"
          "a;;b\n"
          "[RSS:feeds]\n"
          "Name;http://x.example/\n");
    EXPECT_EQ(readPopularTags(), (Tags{"sky", "food", " night", "single", "trailing", "a", "b", "[RSS:feeds]", "Name",
                                       "http://x.example/"}));
    EXPECT_EQ(entries(), (Entries{{"Name", "http://x.example/"}})) << "the RSS reader still finds its section";
}

TEST_F(FeedListTest, OnlyTheFirstMebibyteIsReadAndNulBytesStay) {
    std::string text = "[RSS:feeds]\n";
    // The length is given because a literal would otherwise end at its first NUL: 2 + 4 + 19 + 1 +
    // 4 + 1 = 31 bytes.
    text += std::string("\0\0Nul;http://nul.example/\0tail\n", 31);
    // The header and the first two entries take 12 + 31 + 921600 + 22 = 921665 bytes, under the
    // 1048576 of one MiB. The cut then falls among the y bytes, and that piece has no semicolon
    // and so gives no entry.
    text += std::string(900 << 10, 'x') + ";http://long.example/\n";
    text += std::string(10 << 20, 'y') + ";http://beyond.example/\n";
    text += "After;http://after.example/\n";
    write(text);
    auto read = entries();
    ASSERT_EQ(read.size(), 2u) << "the third line runs past the first MiB and the fourth is never read";
    EXPECT_EQ(read[0].first, "Nul");
    EXPECT_EQ(read[0].second, std::string("http://nul.example/\0tail", 24));
    EXPECT_EQ(read[1].first.size(), 900u << 10);
}

TEST_F(FeedListTest, AFolderInPlaceOfTheFileGivesTheDefaults) {
    std::filesystem::create_directory(dir.file("tarvo_feeds.txt"));
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_EQ(readPopularTags().size(), 6u);
}

TEST_F(FeedListTest, NamesAndTagsInAnyScriptKeepTheirFirstLetters) {
    // Bytes from 0x80 up are negative where char is signed, so a plain comparison with the blank
    // would strip the first letters of these names.
    write("[RSS:feeds]\n\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1;http://gr.example/\n"
          "\xE6\x97\xA5\xE6\x9C\xAC;http://jp.example/\n[FLICKR_RSS:populartags]\n\xE6\xA1\x9C;\xD0\xBC\xD0\xBE\xD1\x80\xD0\xB5\n");
    EXPECT_EQ(entries(), (Entries{{"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", "http://gr.example/"},
                                  {"\xE6\x97\xA5\xE6\x9C\xAC", "http://jp.example/"}}));
    EXPECT_EQ(readPopularTags(), (Tags{"\xE6\xA1\x9C", "\xD0\xBC\xD0\xBE\xD1\x80\xD0\xB5"}));
}

TEST(PrepareLine, StripsLeadingBytesAndDropsComments) {
    struct Case {
        std::string in;
        bool kept;
        std::string out;
    };
    // 0x1F stays though it lies below the blank, while 0x1E goes; 0x80 and 0xFF stay as possible
    // parts of letters. Trailing blanks are left alone, and a single slash does not make a
    // comment.
    const Case cases[] = {
        {"", false, ""},          {" \t ", false, ""},         {"// c", false, ""},     {"  //c", false, ""},
        {"/x", true, "/x"},       {"\x1Fkeep", true, "\x1Fkeep"}, {"\x1E\x80\xFFz", true, "\x80\xFFz"},
        {"a  ", true, "a  "},     {"/", true, "/"},
    };
    for (const auto& c : cases) {
        // prepareLine edits its argument in place, so it gets a copy; what it leaves in a dropped
        // line is not checked.
        std::string line = c.in;
        EXPECT_EQ(prepareLine(line), c.kept) << c.in;
        if (c.kept) {
            EXPECT_EQ(line, c.out);
        }
    }
}
}  // namespace
