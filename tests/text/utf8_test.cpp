// UTF-8 as the saver reads it: bad bytes become U+FFFD one for one, lengths
// and cuts count characters and never split one.
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace {
// Checks good and bad UTF-8 against its repaired form, character count and decoded characters,
// then the cutting and encoding of text. validUtf8, utf8Length and decodeUtf8 must agree that one
// bad byte is one U+FFFD, whose three-byte encoding is kept here to build the expected strings.
// The last test reads appendUtf8's output back through decodeUtf8.
const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8, BadBytesBecomeReplacementCharacters) {
    struct Case {
        std::string in, valid;
        std::size_t length;
    };
    const Case cases[] = {
        {"plain ASCII", "plain ASCII", 11},
        {"caf\xC3\xA9", "caf\xC3\xA9", 4},
        {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1\xE4\xBA\xAC", 2},
        {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!", 2},
        {"bad \xC3 byte", "bad " + kFffd + " byte", 10},
        {"\xC0\xAF overlong", kFffd + kFffd + " overlong", 11},
        {"\xED\xA0\x80", kFffd + kFffd + kFffd, 3},  // a lone surrogate
        {"cut \xE6\x9D", "cut " + kFffd + kFffd, 6},
        {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd, 4},  // above U+10FFFF
        {std::string("nul\0in", 6), std::string("nul\0in", 6), 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validUtf8(c.in), c.valid) << c.in;
        // The two bytes of the unfinished sequence after "cut " count one each, which makes 4 + 2
        // = 6.
        EXPECT_EQ(utf8Length(c.in), c.length) << c.in;
        EXPECT_EQ(decodeUtf8(c.in).size(), c.length) << c.in;
    }
    EXPECT_EQ(decodeUtf8("a\xE2\x82\xAC\xC3"), (std::u32string{U'a', U'\u20AC', kReplacementCharacter}));
}

TEST(Utf8, CutsCountCharactersAndKeepThemWhole) {
    const std::string text = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // six Cyrillic letters
    // Each letter is two bytes, so two characters end at byte 4.
    EXPECT_EQ(utf8Offset(text, 2), 4u);
    EXPECT_EQ(utf8Prefix(text, 3), "\xD0\x9F\xD1\x80\xD0\xB8");
    // A count past the end gives the whole text.
    EXPECT_EQ(utf8Prefix(text, 60), text);
    EXPECT_EQ(decodeUtf8(text, 4).size(), 4u);
}

TEST(Utf8, EncodesEveryPlaneAndRefusesWhatIsNoCharacter) {
    std::string out;
    for (char32_t c : {U'A', U'\u00E9', U'\u05D0', U'\u65E5', U'\U0001F600'}) appendUtf8(out, c);
    EXPECT_EQ(decodeUtf8(out), (std::u32string{U'A', U'\u00E9', U'\u05D0', U'\u65E5', U'\U0001F600'}));
    std::string bad;
    appendUtf8(bad, 0xD800);
    // One above the last code point, U+10FFFF; like the surrogate before it, it adds U+FFFD
    // instead of nothing.
    appendUtf8(bad, 0x110000);
    EXPECT_EQ(bad, kFffd + kFffd);
}
}  // namespace
