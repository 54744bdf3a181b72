// How the feed views cut descriptions into lines, without OpenGL.
#include "text_lines.h"

#include <gtest/gtest.h>

namespace {
using Lines = std::vector<std::string>;

TEST(ArticleLines, BreakAtTheFirstSpaceAfter42BytesAndEndWithDotsBelowMinusTwo) {
    // Words of nine bytes and a space: a line takes the word that passes 42 bytes.
    std::string text;
    for (int i = 0; i < 30; ++i) text += "word" + std::to_string(10000 + i) + " ";
    text.pop_back();
    bool more = false;
    Lines lines = articleLines(text, 0, more);
    ASSERT_EQ(lines.size(), 3u) << "at y 0, -1 and -2; the next would be below -2";
    EXPECT_EQ(lines[0], "word10000 word10001 word10002 word10003 word10004");
    EXPECT_EQ(lines[1], " word10005 word10006 word10007 word10008 word10009");
    EXPECT_TRUE(more);

    lines = articleLines(text, 2, more);
    EXPECT_EQ(lines.size(), 5u) << "starting two units higher leaves room for two more";
    EXPECT_TRUE(more);
}

TEST(ArticleLines, ShortTextsAndTheDotsRule) {
    struct Case {
        std::string text;
        float top;
        Lines lines;
        bool more;
    };
    const Case cases[] = {
        {"", 0, {}, false},
        {"one two", 0, {"one two"}, false},
        {"nospace", 0, {"nospace"}, false},
        // A line runs to the first space more than 42 bytes from its start. The
        // third line is the last of the text, and still the dots follow it.
        {std::string(40, 'a') + " b " + std::string(40, 'c') + " d " + std::string(40, 'e') + " f", 0,
         {std::string(40, 'a') + " b " + std::string(40, 'c'), " d " + std::string(40, 'e'), " f"}, true},
        {std::string(40, 'a') + " b " + std::string(40, 'c'), 0, {std::string(40, 'a') + " b " + std::string(40, 'c')}, false},
    };
    for (const auto& c : cases) {
        bool more = !c.more;
        EXPECT_EQ(articleLines(c.text, c.top, more), c.lines) << c.text;
        EXPECT_EQ(more, c.more) << c.text;
    }
}

TEST(ArticleLines, AWordOfThousandsOfBytesCostsOneLine) {
    const std::string word(65536, 'x');
    bool more = false;
    Lines alone = articleLines(word, 0, more);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0], std::string(42, 'x') + " ...");
    Lines inText = articleLines("before " + word + " after", 0, more);
    for (const auto& line : inText) EXPECT_LE(line.size(), 2 * kArticleLineBytes) << line.substr(0, 50);
    EXPECT_EQ(inText[0], "before " + std::string(35, 'x') + " ...");
}

TEST(CapLine, CutsOnlyWhatIsLongerThanTheLimit) {
    EXPECT_EQ(capLine("short", 10, 4), "short");
    EXPECT_EQ(capLine("exactly10!", 10, 4), "exactly10!");
    EXPECT_EQ(capLine("eleven byte", 10, 4), "elev ...");
}
}  // namespace
