// A paragraph's direction: its first strong character decides, whatever comes after.
#include "text/text_direction.h"

#include <gtest/gtest.h>

namespace {
TEST(TextDirection, TheFirstStrongCharacterDecides) {
    struct Case {
        const char* text;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"Hello world", false},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", true},  // Hebrew
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", true},                            // Arabic
        {"2026: \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", true},          // digits and marks are not strong
        {"Tel Aviv \xD7\xAA\xD7\x9C \xD7\x90\xD7\x91\xD7\x99\xD7\x91", false},  // Latin first
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D Tel Aviv", true},
        {"\xFF\xFE \xD7\xA9", true},  // bad bytes read as U+FFFD, a neutral
        {"12 + 3 = 15 ...", false},   // nothing strong at all
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(readsRightToLeft(c.text), c.rightToLeft) << c.text;
}

TEST(TextDirection, ALongNeutralStartIsLookedPast) {
    EXPECT_TRUE(readsRightToLeft(std::string(3000, '.') + "\xD7\xA9"));
}
}  // namespace
