// What a photo's EXIF says: the date it was taken (the first real date of
// the three it may hold, carried into the decoded picture), and nothing but
// the defaults from a block that is cut anywhere.
#include "io/exif_facts.h"
#include "exif_fixtures.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {
std::string dateText(const std::optional<platform::LocalTime>& t) {
    if (!t) return "none";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t->year, t->month, t->day, t->hour, t->minute,
                  t->second);
    return text;
}

TEST(ExifFacts, TheDateTakenIsTheFirstRealDateOfTheThree) {
    struct Case {
        const char* file;
        const char* taken;
    } cases[] = {
        {"taken_all_dates.jpg", "2019-07-14 18:30:59"},  // DateTimeOriginal before the others
        {"taken_file_date.jpg", "2024-02-29 23:59:00"},  // an unknown original date falls to DateTime
        {"taken_garbage.jpg", "none"},                   // zeros, words and a 29 February of 2023
        {"orientation_6.jpg", "none"},
        {"no_exif.jpg", "none"},
        {"exif_in_png.png", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(dateText(io::readExifFacts(exifFixture(c.file)).taken), c.taken) << c.file;
    EXPECT_EQ(dateText(decodeFixture("taken_all_dates.jpg").taken), "2019-07-14 18:30:59");
    EXPECT_EQ(dateText(decodeFixture("no_exif.jpg").taken), "none");
}

TEST(ExifFacts, OnlyRealDatesParse) {
    struct Case {
        const char* text;
        const char* parsed;
    } cases[] = {
        {"2000:02:29 00:00:00", "2000-02-29 00:00:00"},
        {"1999:12:31 23:59:59", "1999-12-31 23:59:59"},
        {"1900:02:29 12:00:00", "none"},
        {"2019:04:31 12:00:00", "none"},
        {"2019:13:01 12:00:00", "none"},
        {"2019:01:01 24:00:00", "none"},
        {"2019:01:01 12:60:00", "none"},
        {"2019-01-01 12:00:00", "none"},
        {"2019:01:01 12:00", "none"},
        {"0000:00:00 00:00:00", "none"},
        {"", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(dateText(io::parseExifDate(c.text)), c.parsed) << c.text;
}

// Every cut of a photo, and every cut of its EXIF block inside a segment that
// says the cut length: nothing but the two answers there can be, and no crash.
TEST(ExifFacts, CutBlocksGiveTheDefaults) {
    const std::string photo = exifFixture("orientation_6.jpg");
    for (std::size_t n = 0; n < photo.size(); ++n) {
        const int orientation = io::readExifFacts(photo.substr(0, n)).orientation;
        ASSERT_TRUE(orientation == 1 || orientation == 6) << n;
    }
    const std::size_t length = static_cast<unsigned char>(photo[4]) << 8 | static_cast<unsigned char>(photo[5]);
    const std::string payload = photo.substr(6, length - 2), picture = photo.substr(4 + length);
    for (std::size_t n = 0; n < payload.size(); ++n) {
        const std::string block = payload.substr(0, n);
        std::string cut = "\xFF\xD8\xFF\xE1";
        cut += static_cast<char>((block.size() + 2) >> 8);
        cut += static_cast<char>((block.size() + 2) & 0xFF);
        const io::ExifFacts facts = io::readExifFacts(cut + block + picture);
        ASSERT_TRUE(facts.orientation == 1 || facts.orientation == 6) << n;
        ASSERT_FALSE(facts.taken) << n;
    }
    // A segment longer than the file is not read.
    std::string overlong = photo.substr(0, 4) + "\xFF\xFF" + photo.substr(6, 40);
    EXPECT_EQ(io::readExifFacts(overlong).orientation, 1);
}
}  // namespace
