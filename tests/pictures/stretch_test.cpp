// The bilinear stretch: flat stays flat, edges keep their colours, rows flip.
#include "pictures/stretch.h"

#include <gtest/gtest.h>

namespace {
TEST(Stretch, FlatStaysFlatAndEdgesKeepTheirColours) {
    std::vector<std::uint8_t> flat(3 * 2 * 4, 77);
    auto out = stretchBilinear(flat.data(), 3, 2, 16, 8);
    for (auto v : out) ASSERT_EQ(v, 77);

    // Black then white: the stretched row climbs from black to white without overshoot.
    std::vector<std::uint8_t> pair = {0, 0, 0, 255, 255, 255, 255, 255};
    auto row = stretchBilinear(pair.data(), 2, 1, 8, 1);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[7 * 4], 255);
    for (int x = 1; x < 8; ++x) EXPECT_GE(row[x * 4], row[(x - 1) * 4]);
}

TEST(Stretch, TopRowOfThePictureIsTheLastRowOfTheTexture) {
    std::vector<std::uint8_t> tall = {255, 0, 0, 255, 0, 0, 255, 255};  // red over blue
    auto out = stretchBilinear(tall.data(), 1, 2, 1, 4);
    EXPECT_EQ(out[2], 255) << "bottom texel is the picture's bottom: blue";
    EXPECT_EQ(out[3 * 4], 255) << "top texel is red";
}
}  // namespace
