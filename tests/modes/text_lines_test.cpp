// How the feed views cut descriptions into lines, without OpenGL.
#include "modes/text_lines.h"

#include "content/feed_parse.h"
#include "temp_dir.h"
#include "test_server.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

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
    for (const auto& line : inText) EXPECT_LE(line.size(), 2 * kArticleLineColumns) << line.substr(0, 50);
    EXPECT_EQ(inText[0], "before " + std::string(35, 'x') + " ...");
}

TEST(CapLine, CutsOnlyWhatIsLongerThanTheLimit) {
    EXPECT_EQ(capLine("short", 10, 4), "short");
    EXPECT_EQ(capLine("exactly10!", 10, 4), "exactly10!");
    EXPECT_EQ(capLine("eleven byte", 10, 4), "elev ...");
}
TEST(ArticleLines, CountCharactersSoThatCyrillicBreaksWhereLatinDoes) {
    // Two bytes a letter in UTF-8, one letter all the same.
    std::string latin, cyrillic;
    for (int i = 0; i < 20; ++i) {
        latin += "privet ";
        cyrillic += "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ";
    }
    bool more = false;
    Lines a = articleLines(latin, 0, more), b = articleLines(cyrillic, 0, more);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(utf8Length(a[i]), utf8Length(b[i])) << i;
}

TEST(ArticleLines, JapaneseWithoutSpacesWrapsAndKeepsCharactersWhole) {
    // 60 characters of kana and kanji, no space: each takes two columns.
    std::string text;
    for (int i = 0; i < 20; ++i) text += "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE";  // 日本の
    bool more = false;
    Lines lines = articleLines(text, 2, more);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(more) << "five lines would fit";
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_EQ(validUtf8(line), line);
        EXPECT_LE(utf8Columns(line), kArticleLineColumns + 2);
        joined += line;
    }
    EXPECT_EQ(joined, text) << "nothing lost between the lines";
    EXPECT_EQ(utf8Length(lines[0]), 22u) << "a line ends at the first break past 42 columns";
}

TEST(ArticleLines, BreaksWhereUnicodeAllowsNotInsideANumberOrBeforePunctuation) {
    std::string text = std::string(38, 'a') + " 1,234,567.89 " + std::string(10, 'b') + " end";
    bool more = false;
    Lines lines = articleLines(text, 0, more);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(38, 'a') + " 1,234,567.89");
    // A closing quote and a full stop stay with the word before them.
    lines = articleLines(std::string(42, 'a') + " word.\xE2\x80\x9D next", 0, more);
    EXPECT_EQ(lines[0], std::string(42, 'a') + " word.\xE2\x80\x9D");
}

TEST(CapLine, CountsColumnsAndNeverSplitsACharacter) {
    const std::string greek = "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5";  // five letters, ten bytes
    EXPECT_EQ(capLine(greek, 5, 2), greek);
    EXPECT_EQ(capLine(greek, 4, 2), "\xCE\xB1\xCE\xB2 ...");
    const std::string kanji = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // three wide characters, six columns
    EXPECT_EQ(capLine(kanji, 6, 3), kanji);
    EXPECT_EQ(capLine(kanji, 5, 3), "\xE6\x97\xA5 ...") << "a wide character that does not fit whole is left out";
}

TEST(BackgroundLines, PassesOverTheDescriptionWithAnEmptyTurnBetween) {
    Lines lines = backgroundLines("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda");
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "alpha beta gamma delta epsilon");
    EXPECT_EQ(lines[2], " lambda");
    // Japanese: at least 25 columns a line, cut at 50.
    std::string japanese;
    for (int i = 0; i < 40; ++i) japanese += "\xE6\x97\xA5";
    lines = backgroundLines(japanese);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(utf8Columns(lines[0]), 26u);
    EXPECT_TRUE(backgroundLines("").empty());
}
TEST(ArticleLines, CharactersTheLineBreakerChokesOnAreOrdinaryCharacters) {
    // U+FFFF (the library's end of text) and flags' regional indicators (a
    // class its table lacks) made the line breaking library abort.
    const std::string texts[] = {
        "\xBF\xBF\x84I\xEF\xBF\xBF\x84I\xEF\x9E\x9E " + std::string(50, 'a') + " b",
        "Ca" + std::string(1, '\0') + "\xF0\x9F\x87\xA7\xFD/\xF0\x9F\xA7/ " + std::string(50, 'a') + " b",
        "Flags \xF0\x9F\x87\xBA\xF0\x9F\x87\xB8 and \xF0\x9F\x87\xAF\xF0\x9F\x87\xB5 " + std::string(40, 'a') + " b",
    };
    for (const auto& text : texts) {
        bool more = false;
        Lines lines = articleLines(text, 0, more);
        ASSERT_EQ(lines.size(), 2u) << text;
        EXPECT_EQ(lines[1], " b");
        std::string joined;
        for (const auto& line : lines) joined += line;
        EXPECT_EQ(joined, text) << "the characters themselves are kept";
    }
}

TEST(ThaiLines, AThaiArticleWrapsBetweenWords) {
    // A Thai feed item as the saver reads it from its file.
    TempDir dir;
    std::ofstream(dir.file("thai.xml"), std::ios::binary) << fixture("feeds/thai.xml");
    LoadedFeed feed = loadFeed(dir.file("thai.xml"), FeedKind::Articles);
    ASSERT_TRUE(feed.ok) << feed.error;
    ASSERT_EQ(feed.items.size(), 1u);
    const std::string text = feed.items[0][ItemField::Description];
    bool more = true;
    Lines lines = wrapLines(text, kArticleLineColumns, 10, more);
#ifdef _WIN32
    // Wine's Uniscribe has no Thai dictionary: lines end at the spaces only,
    // and a long run of Thai is cut with dots. Whole characters all the same.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) {
        ASSERT_FALSE(lines.empty());
        for (const auto& line : lines) {
            EXPECT_EQ(validUtf8(line), line);
            std::string shown = line.ends_with(" ...") ? line.substr(0, line.size() - 4) : line;
            EXPECT_NE(text.find(shown), std::string::npos) << line;
        }
        return;
    }
#endif
    EXPECT_FALSE(more);
    std::string all;
    for (const auto& line : lines) all += line;
    EXPECT_EQ(all, text) << "nothing lost between the lines, nothing cut with dots";
#ifndef _WIN32
    // libthai's words: each line ends where a word does: before the line's last space, or between two words.
    EXPECT_EQ(lines, (Lines{"กรมอุตุนิยมวิทยาประกาศว่าวันนี้อากาศร้อนในหลาย",
                            "พื้นที่ของประเทศไทย ประชาชนควรดื่มน้ำมากๆ และ",
                            "หลีกเลี่ยงการอยู่กลางแดดเป็นเวลานาน ในช่วงสุด",
                            "สัปดาห์จะมีฝนตกเล็กน้อยทางภาคเหนือและภาคตะวัน",
                            "ออกเฉียงเหนือ"}));
#endif
}
}  // namespace
