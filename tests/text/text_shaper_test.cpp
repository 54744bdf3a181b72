// Shaping with the fonts the set-up installs: Arabic joined, Hebrew right to
// left inside a left-to-right line, Japanese from a fallback face, the box for
// what no font has, and hostile strings in bounded time.
#include "text/font_faces.h"
#include "text/font_file.h"
#include "text/glyph_cache.h"
#include "text/text_shaper.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace {
// Each test gets its own freshly opened faces. The ASSERTs in SetUp are fatal, so without a usable
// font the test body is skipped instead of shaping with nothing.
class TextShaperTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto file = findFontFile();
        ASSERT_TRUE(file);
        ASSERT_TRUE(faces.open(*file));
    }
    // Glyph ids come back in the order shapeText lays them out, left to right on the line, not in
    // reading order. The face is dropped, and an id means something only within its face, so
    // compare ids only where one face serves both strings.
    std::vector<unsigned> glyphIds(const std::string& text) {
        std::vector<unsigned> ids;
        for (const auto& g : shapeText(faces, text).glyphs) ids.push_back(g.glyph);
        return ids;
    }
    FontFaces faces;
};

const std::string kSeen = "\xD8\xB3", kLam = "\xD9\x84", kAlef = "\xD8\xA7", kMeem = "\xD9\x85";

TEST_F(TextShaperTest, ArabicLettersJoin) {
    // Alone, each letter takes its isolated form; in the word, its joined forms.
    std::vector<unsigned> isolated;
    // at(0) throws on an empty result, so a letter that shapes to nothing fails the test here.
    for (const auto& letter : {kSeen, kLam, kAlef, kMeem}) isolated.push_back(glyphIds(letter).at(0));
    std::vector<unsigned> word = glyphIds(kSeen + kLam + kAlef + kMeem);  // salam
    ASSERT_FALSE(word.empty());
    // Two is the least a joining font gives: alef never joins the letter after it, so meem stays
    // isolated. With a lam-alef ligature, seen and the ligature differ (2); without one, seen, lam
    // and alef do (3).
    int differing = 0;
    for (unsigned id : word)
        if (std::find(isolated.begin(), isolated.end(), id) == isolated.end()) ++differing;
    EXPECT_GE(differing, 2) << "initial and medial forms (or the lam-alef ligature) replace the isolated ones";
    for (const auto& g : shapeText(faces, kSeen + kLam + kAlef + kMeem).glyphs) EXPECT_NE(g.face, FontFaces::kNone);
}

TEST_F(TextShaperTest, HebrewRunsRightToLeftInsideALeftToRightLine) {
    const std::string shin = "\xD7\xA9", lamed = "\xD7\x9C", vav = "\xD7\x95", finalMem = "\xD7\x9D";
    const unsigned first = glyphIds(shin).at(0), last = glyphIds(finalMem).at(0);
    std::vector<unsigned> word = glyphIds(shin + lamed + vav + finalMem);
    ASSERT_EQ(word.size(), 4u);
    EXPECT_EQ(word.front(), last) << "the last letter is drawn leftmost";
    EXPECT_EQ(word.back(), first);

    // "abc <hebrew> xyz": the Latin words stay at their ends, the Hebrew turns round between them.
    ShapedText mixed = shapeText(faces, "abc " + shin + lamed + vav + finalMem + " xyz");
    std::vector<unsigned> ids;
    for (const auto& g : mixed.glyphs) ids.push_back(g.glyph);
    // "abc " gives 4 glyphs, the Hebrew 4 and " xyz" 4. The Hebrew thus fills 4 to 7, its last
    // letter at 4 and its first at 7.
    ASSERT_EQ(ids.size(), 12u);
    EXPECT_EQ(ids[0], glyphIds("a").at(0));
    EXPECT_EQ(ids[4], last);
    EXPECT_EQ(ids[7], first);
    EXPECT_EQ(ids[11], glyphIds("z").at(0));
    // Strictly rising x shows that the glyph order is the drawn order, with no two glyphs on the
    // same spot.
    for (std::size_t i = 1; i < mixed.glyphs.size(); ++i) EXPECT_GT(mixed.glyphs[i].x, mixed.glyphs[i - 1].x);
}

TEST_F(TextShaperTest, CharactersTheMainFaceLacksComeFromAFallbackFace) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE"},
        {"Chinese", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"Korean", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
        {"Devanagari", "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80"},
        {"Thai", "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"},
        {"Cyrillic", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
        {"Greek", "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"},
    };
    // Glyphs are not counted against characters, since scripts such as Devanagari may merge or
    // reorder them in ways that depend on the font.
    for (const auto& c : cases) {
        ShapedText shaped = shapeText(faces, c.text);
        ASSERT_FALSE(shaped.glyphs.empty()) << c.what;
        for (const auto& g : shaped.glyphs) {
            EXPECT_NE(g.face, FontFaces::kNone) << c.what << ": no box";
            // Glyph 0 is a font's own "missing" glyph, so a face that was chosen but lacks the
            // character fails here.
            EXPECT_NE(g.glyph, 0u) << c.what;
        }
        EXPECT_GT(shaped.advance, 0.5f) << c.what;
    }
}

// The literal is split before "b" because b is a hex digit and would otherwise run on into the
// \xBD escape.
TEST_F(TextShaperTest, WhatNoInstalledFontHasDrawsAnEmptyBox) {
    // A private-use character of plane 16: no font has an outline for it.
    ShapedText shaped = shapeText(faces, "a\xF4\x8F\xBF\xBD" "b");
    ASSERT_EQ(shaped.glyphs.size(), 3u);
    EXPECT_EQ(shaped.glyphs[1].face, FontFaces::kNone);
    // The box takes up room like a letter: "b" starts one box advance after it.
    EXPECT_NEAR(shaped.glyphs[2].x - shaped.glyphs[1].x, kBoxAdvance, 1e-5);
    EXPECT_FALSE(boxGlyph().triangles.empty());
    // Bad UTF-8 is U+FFFD, drawn like any character.
    shaped = shapeText(faces, "bad \xC3 byte");
    // 4 for "bad ", 1 for the stray byte, 5 for " byte". \xC3 opens a two-byte sequence, yet the
    // space after it must survive.
    EXPECT_EQ(shaped.glyphs.size(), 10u);
}

TEST_F(TextShaperTest, HostileStringsStayBounded) {
    std::string marks = "a";
    for (int i = 0; i < 100000; ++i) marks += "\xCC\x81";  // combining acute accents
    ShapedText shaped = shapeText(faces, marks);
    // An upper bound only, as the first accent may merge with the "a" into one glyph.
    EXPECT_LE(shaped.glyphs.size(), kMaxShapedCharacters);

    std::string cjk;
    // Ten thousand different ideographs, one glyph each, so the limit is met exactly and the cache
    // below gets few repeats to reuse.
    for (char32_t c = 0x4E00; c < 0x4E00 + 10000; ++c) appendUtf8(cjk, c);
    shaped = shapeText(faces, cjk);
    EXPECT_EQ(shaped.glyphs.size(), kMaxShapedCharacters) << "only what could be on screen is laid out";

    GlyphCache cache;
    for (const auto& g : shaped.glyphs) cache.get(faces, g.face, g.glyph);
    EXPECT_LE(cache.bytes(), kGlyphCacheBytes);
    // Keeps the byte limit from being met by a cache that holds next to nothing.
    EXPECT_GT(cache.size(), 100u);
}
}  // namespace
