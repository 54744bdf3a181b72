// The byte-wise text helpers: ASCII letters alone change case, and lines end
// at "\n" whether or not one ends the text.
#include "io/ascii_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) lines.emplace_back(io::nextLine(text, at));
    return lines;
}

TEST(AsciiText, LinesEndAtEachLineFeedAndAtTheEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"\n\nb\n", {"", "", "b"}},
        {"a\r\nb", {"a\r", "b"}},  // a CR stays: each reader trims what it must
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(linesOf(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(AsciiText, OnlyAsciiLettersChangeCase) {
    EXPECT_EQ(io::asciiLower("MEDIA:Title \xC3\x89"), "media:title \xC3\x89");
    EXPECT_TRUE(io::startsWithNoCase("HTTPS://x", "https://"));
    EXPECT_FALSE(io::startsWithNoCase("http", "https"));
    EXPECT_EQ(io::trimmed(" \t a b \r\n"), "a b");
    EXPECT_EQ(io::trimmed(" \t \n"), "");
}
}  // namespace
