// Where lines may end: Unicode's rules (libunibreak) for most scripts, and
// inside Thai, which has no spaces between words, the system's dictionary.
#include "text/line_breaks.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// Wine's Uniscribe breaks Thai by the simple rules only: no dictionary.
bool thaiDictionaryMissing() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }
#endif

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) text += w;
    return text;
}

// The breaks every caller relies on: in order, inside the text, never inside
// a character, never before a Thai vowel or tone mark, columns as utf8.h counts them.
void expectWellFormed(const std::string& text, const std::vector<LineBreak>& breaks) {
    std::size_t last = 0;
    for (const LineBreak& b : breaks) {
        ASSERT_GT(b.byte, last) << "in order, none at the start";
        ASSERT_LT(b.byte, text.size()) << "none at the end";
        EXPECT_NE(static_cast<unsigned char>(text[b.byte]) & 0xC0, 0x80) << "inside a character at " << b.byte;
        char32_t next = decodeUtf8(std::string_view(text).substr(b.byte), 1)[0];
        EXPECT_FALSE(next == 0x0E31 || (next >= 0x0E34 && next <= 0x0E3A) || (next >= 0x0E47 && next <= 0x0E4E))
            << "a line starting with a mark at " << b.byte;
        EXPECT_EQ(b.column, utf8Columns(std::string_view(text).substr(0, b.byte))) << b.byte;
        last = b.byte;
    }
}

TEST(LineBreaks, ThaiBreaksBetweenWordsAndLatinBreaksAsBefore) {
    const std::string latin = "Weather: on 12 March, the office says";
    const std::vector<std::string> thai = {"วัน", "นี้", "อากาศ", "ร้อน", "ใน", "หลาย", "พื้นที่", "ของ", "ประเทศ", "ไทย"};
    const std::string text = latin + " " + joined(thai) + " (hot).";
    const std::vector<LineBreak> breaks = lineBreaks(text);
    expectWellFormed(text, breaks);

    // The Latin part breaks as when it is followed by Latin.
    std::vector<std::size_t> latinAlone, latinHere;
    for (const LineBreak& b : lineBreaks(latin + " word")) latinAlone.push_back(b.byte);
    for (const LineBreak& b : breaks)
        if (b.byte <= latin.size()) latinHere.push_back(b.byte);
    EXPECT_EQ(latinHere, latinAlone);
    EXPECT_EQ(latinHere.back(), latin.size()) << "before the space ahead of the Thai";
    EXPECT_EQ(breaks.back().byte, text.size() - 7) << "before \" (hot).\"";

    std::vector<std::size_t> wordStarts, thaiHere;
    std::size_t at = latin.size() + 1;
    for (std::size_t w = 0; w + 1 < thai.size(); ++w) wordStarts.push_back(at += thai[w].size());
    for (const LineBreak& b : breaks)
        if (b.byte > latin.size() + 1 && b.byte < text.size() - 7) thaiHere.push_back(b.byte);
#ifdef _WIN32
    // Windows' dictionary may join words that libthai's keeps apart, never split one.
    for (std::size_t b : thaiHere)
        EXPECT_NE(std::find(wordStarts.begin(), wordStarts.end(), b), wordStarts.end()) << "inside a word at " << b;
    if (!thaiDictionaryMissing()) {
        EXPECT_FALSE(thaiHere.empty());
    }
#else
    EXPECT_EQ(thaiHere, wordStarts) << "a break between each two words, none inside one";
#endif
}

TEST(LineBreaks, ThaiTextsThatAreNotWordsBreakSafely) {
    std::string long10000;
    const std::vector<std::string> phrase = {"ฝน", "ตก", "หนัก", "ที่", "บ้าน", "ของ", "เรา"};  // 21 characters
    for (int i = 0; i < 476; ++i) long10000 += joined(phrase);
    struct Case {
        const char* what;
        std::string text;
        std::size_t wordBreaks;  // at least, with libthai's dictionary
    };
    const Case cases[] = {
        {"a run of 9996 characters, read a piece at a time", long10000, 476 * 7 - 1},
        {"a bad byte inside a word", "ประ\xFFเทศไทย ok", 2},
        {"vowel and tone marks with no letter first", "\xE0\xB9\x88\xE0\xB8\xB1\xE0\xB8\xB4 ฝนตก", 2},
        {"nothing but marks", "\xE0\xB9\x88\xE0\xB9\x88\xE0\xB8\xB1\xE0\xB8\xB1\xE0\xB9\x89", 0},
        {"the unassigned end of the block", "\xE0\xB9\xBF\xE0\xB8\x80ไทย\xE0\xB9\x9F", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<LineBreak> breaks = lineBreaks(c.text);
        expectWellFormed(c.text, breaks);
#ifndef _WIN32
        EXPECT_GE(breaks.size(), c.wordBreaks);
#endif
    }
#ifndef _WIN32
    // Every word of the long run is found, those at the pieces' ends too.
    EXPECT_EQ(lineBreaks(long10000).size(), 476u * 7 - 1);
#endif
}

}  // namespace
