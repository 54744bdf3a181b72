// The feed list file, read from a temporary current folder.
#include "feed_list.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
class FeedListTest : public ::testing::Test {
protected:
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

TEST_F(FeedListTest, WithoutTheFileTheDefaultsInOrder) {
    EXPECT_EQ(entries(), (Entries{{"Slashdot", "http://slashdot.org/rss/index.rss"},
                                  {"Engadget", "http://www.engadget.com/rss.xml"}}));
    EXPECT_EQ(readPopularTags(), (Tags{"toronto", "food", "tokyo", "sky", "hongkong", "architecture"}));
}

TEST_F(FeedListTest, EntriesKeepTheirBytes) {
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
                                  {"lan", "http://b.example/"},
                                  {"Dup", "one"},
                                  {"Dup", "two"}}));
}

TEST_F(FeedListTest, SectionsWithNothingUsableGiveTheDefaults) {
    write("[RSS:feeds]\n// only comments\n\n   \n[FLICKR_RSS:populartags]\n;\n");
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[0].first, "Slashdot");
    EXPECT_EQ(readPopularTags().size(), 6u);
}

TEST_F(FeedListTest, TagsSplitAtSeparatorsAndRunToTheEnd) {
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

TEST_F(FeedListTest, HugeLinesAndNulBytesAreReadWithinBounds) {
    std::string text = "[RSS:feeds]\n";
    text += std::string(10 << 20, 'x') + ";http://long.example/\n";
    text += std::string("\0\0Nul;http://nul.example/\0tail\n", 31);
    write(text);
    auto read = entries();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].first.size(), 10u << 20);
    EXPECT_EQ(read[1].first, "Nul");
    EXPECT_EQ(read[1].second, std::string("http://nul.example/\0tail", 24));
}

TEST_F(FeedListTest, AFolderInPlaceOfTheFileGivesTheDefaults) {
    std::filesystem::create_directory(dir.file("tarvo_feeds.txt"));
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_EQ(readPopularTags().size(), 6u);
}

TEST(PrepareLine, StripsLeadingBytesAndDropsComments) {
    struct Case {
        std::string in;
        bool kept;
        std::string out;
    };
    const Case cases[] = {
        {"", false, ""},          {" \t ", false, ""},         {"// c", false, ""},     {"  //c", false, ""},
        {"/x", true, "/x"},       {"\x1Fkeep", true, "\x1Fkeep"}, {"\x1E\x80\xFFz", true, "z"},
        {"a  ", true, "a  "},     {"/", true, "/"},
    };
    for (const auto& c : cases) {
        std::string line = c.in;
        EXPECT_EQ(prepareLine(line), c.kept) << c.in;
        if (c.kept) {
            EXPECT_EQ(line, c.out);
        }
    }
}
}  // namespace
