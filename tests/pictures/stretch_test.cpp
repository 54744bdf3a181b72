// The bilinear stretch: flat stays flat, edges keep their colours, rows flip,
// and fed a row at a time it agrees with a plain bilinear filter.
#include "pictures/stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// Bilinear sampling at pixel centres, in floating point, from the whole picture.
double reference(const std::vector<std::uint8_t>& source, int sw, int sh, int w, int h, int x, int y, int k) {
    auto at = [](int i, int side, int sourceSide) {
        return std::clamp((i + 0.5) * sourceSide / side - 0.5, 0.0, double(sourceSide - 1));
    };
    const double fx = at(x, w, sw), fy = at(y, h, sh);
    const int x0 = int(fx), y0 = int(fy), x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
    auto p = [&](int px, int py) { return double(source[(static_cast<std::size_t>(py) * sw + px) * 4 + k]); };
    const double top = p(x0, y0) * (1 - (fx - x0)) + p(x1, y0) * (fx - x0);
    const double bottom = p(x0, y1) * (1 - (fx - x0)) + p(x1, y1) * (fx - x0);
    return top * (1 - (fy - y0)) + bottom * (fy - y0);
}

TEST(Stretch, RowByRowItAgreesWithAPlainBilinearFilter) {
    struct Case {
        int sw, sh, w, h;
    };
    // Shrinking, growing, both at once, one row, odd sizes.
    for (Case c : {Case{37, 29, 16, 8}, {7, 5, 32, 64}, {40, 3, 8, 16}, {5, 1, 9, 4}, {1, 9, 3, 2}, {384, 288, 256, 256}}) {
        std::vector<std::uint8_t> source(static_cast<std::size_t>(c.sw) * c.sh * 4);
        unsigned seed = 12345;
        for (auto& v : source) v = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
        RowStretcher stretcher(c.sw, c.sh, c.w, c.h);
        for (int y = 0; y < c.sh; ++y) stretcher.addRow(source.data() + static_cast<std::size_t>(y) * c.sw * 4);
        std::vector<std::uint8_t> out = stretcher.take();
        ASSERT_EQ(out.size(), static_cast<std::size_t>(c.w) * c.h * 4);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                for (int k = 0; k < 4; ++k) {
                    const int got = out[(static_cast<std::size_t>(c.h - 1 - y) * c.w + x) * 4 + k];
                    ASSERT_LE(std::abs(got - reference(source, c.sw, c.sh, c.w, c.h, x, y, k)), 1.5)
                        << c.sw << "x" << c.sh << " to " << c.w << "x" << c.h << " at " << x << "," << y;
                }
    }
}
}  // namespace
