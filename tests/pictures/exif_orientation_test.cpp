// Photos shown upright from their EXIF orientation, and the date they were
// taken. The fixtures (tests/fixtures/pictures/exif, made by make_fixtures.py)
// are one 48x32 picture, red top left, green top right, blue bottom left and
// white bottom right as it must look, stored as a camera stores it.
#include "io/exif_facts.h"
#include "pictures/orientation.h"
#include "pictures/picture_loader.h"
#include "platform/clock.h"
#include "temp_dir.h"
#include "texel_colour.h"
#include "test_server.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
std::string exifFixture(const std::string& name) { return fixture("pictures/exif/" + name); }

// The picture's file, decoded the way the photo mode decodes it.
DecodedPicture decodeFixture(const std::string& name) {
    TempDir dir;
    CurrentDir here(dir.path());  // picture files are named relative to the current folder
    std::ofstream(name, std::ios::binary) << exifFixture(name);
    return decodePicture(name, 1024);
}

void expectUpright(const DecodedPicture& p, const std::string& name) {
    ASSERT_TRUE(p.ok) << name << ": " << p.error;
    EXPECT_EQ(p.pictureWidth, 48) << name;
    EXPECT_EQ(p.pictureHeight, 32) << name;
    EXPECT_EQ(p.width, 64) << name;
    EXPECT_EQ(p.height, 32) << name;
    ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(p.width) * p.height * 4) << name;
    // Bottom row first: the top of the picture is the texture's last row.
    const int right = p.width - 1, top = p.height - 1;
    EXPECT_STREQ(nameOf(colourAt(p, 0, top)), "red") << name << ": top left";
    EXPECT_STREQ(nameOf(colourAt(p, right, top)), "green") << name << ": top right";
    EXPECT_STREQ(nameOf(colourAt(p, 0, 0)), "blue") << name << ": bottom left";
    EXPECT_STREQ(nameOf(colourAt(p, right, 0)), "white") << name << ": bottom right";
}

class ExifOrientation : public ::testing::TestWithParam<int> {};

TEST_P(ExifOrientation, ThePhotoIsShownUpright) {
    const std::string name = "orientation_" + std::to_string(GetParam()) + ".jpg";
    EXPECT_EQ(io::readExifFacts(exifFixture(name)).orientation, GetParam());
    expectUpright(decodeFixture(name), name);
}

INSTANTIATE_TEST_SUITE_P(EveryOrientation, ExifOrientation, ::testing::Range(1, 9));

// Values outside 1-8, no EXIF, and EXIF in a PNG: the picture as stored.
TEST(ExifOrientationDefaults, PicturesWithoutAUsableOrientationAreShownAsStored) {
    for (const char* name : {"orientation_0.jpg", "orientation_9.jpg", "no_exif.jpg", "exif_in_png.png"}) {
        EXPECT_EQ(io::readExifFacts(exifFixture(name)).orientation, 1) << name;
        expectUpright(decodeFixture(name), name);
    }
}

TEST(ExifOrientationSize, AQuarterTurnSizesTheTextureForThePictureAsShown) {
    // Stored 300 wide and 100 high, shown 100 wide and 300 high.
    const TextureSize turned = photoTextureSize(300, 100, 2048, true);
    EXPECT_EQ(turned.width, 128);
    EXPECT_EQ(turned.height, 512);
    EXPECT_EQ(turned.coverWidth, 512);  // the decoder's columns are the stored ones
    EXPECT_EQ(turned.coverHeight, 128);
    const TextureSize upright = photoTextureSize(300, 100, 2048);
    EXPECT_EQ(upright.width, 512);
    EXPECT_EQ(upright.height, 128);
    EXPECT_EQ(upright.coverWidth, 512);
    EXPECT_EQ(upright.coverHeight, 128);
}

TEST(PhotoTextureSize, APictureLargerThanItsBoxIsSizedAsShrunkToFitIt) {
    struct Case {
        int width, height;
        bool turned;
        ShownBox box;
        int textureWidth, textureHeight;
    };
    for (Case c : {Case{4000, 3000, false, {896, 640}, 1024, 1024},    // 853 x 640 on a 768-line screen
                   {4000, 3000, false, {1260, 900}, 2048, 1024},       // 1200 x 900 on a 1080-line one
                   {3000, 4000, false, {1260, 900}, 1024, 1024},       // upright: 675 x 900
                   {4000, 3000, true, {1260, 900}, 1024, 1024},        // stored on its side, shown upright
                   {12000, 2000, false, {1260, 900}, 2048, 256},       // a panorama: 1260 x 210
                   {240, 180, false, {896, 640}, 256, 256},            // smaller than the box: as it is
                   {4000, 3000, false, {}, 2048, 2048}}) {             // no box: at most the largest side
        const TextureSize size = photoTextureSize(c.width, c.height, 2048, c.turned, c.box);
        EXPECT_EQ(size.width, c.textureWidth) << c.width << "x" << c.height << " in " << c.box.width;
        EXPECT_EQ(size.height, c.textureHeight) << c.width << "x" << c.height << " in " << c.box.width;
        EXPECT_EQ(c.turned ? size.coverHeight : size.coverWidth, size.width);
    }
}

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

TEST(ExifOrientationPixels, AQuarterTurnOfTwoByThreeMovesEveryPixel) {
    // Stored 2 wide and 3 high, bottom row first; each pixel's red byte names it.
    // Shown a quarter turn clockwise, 3 wide and 2 high: the stored left
    // column is the shown top row, read from bottom to top.
    //   stored (top first)   shown (top first)
    //   a b                  e c a
    //   c d                  f d b
    //   e f
    std::vector<std::uint8_t> stored;
    for (char c : std::string("efcdab")) stored.insert(stored.end(), {std::uint8_t(c), 0, 0, 255});
    const std::vector<std::uint8_t> shown = orientPixels(stored, 2, 3, 6);
    std::string order;
    for (std::size_t i = 0; i < shown.size(); i += 4) order += static_cast<char>(shown[i]);
    EXPECT_EQ(order, "fdbeca");  // bottom row first
}
}  // namespace
