// Photos shown upright from their EXIF orientation: the fixtures
// (exif_fixtures.h) decoded as the photo mode decodes them, and the turn
// itself on a picture of six pixels.
#include "pictures/orientation.h"
#include "exif_fixtures.h"
#include "io/exif_facts.h"
#include "texel_colour.h"

#include <gtest/gtest.h>

namespace {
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
