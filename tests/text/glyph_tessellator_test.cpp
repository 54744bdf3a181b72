// A glyph's contours into triangles: holes stay open, and coordinates no
// tessellator can take are refused.
#include "text/glyph_tessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
TEST(GlyphTessellator, FillsASquareWithAHoleAndRefusesBadCoordinates) {
    // A unit square with a half-unit square hole wound the other way: 1 - 0.25 leaves an area of
    // 0.75.
    std::vector<GlyphContour> square = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}}};
    std::vector<GlyphPoint> triangles;
    ASSERT_TRUE(tessellateGlyph(square, false, triangles));
    double area = 0;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const auto &a = triangles[i], &b = triangles[i + 1], &c = triangles[i + 2];
        // Half the cross product of two edges is a triangle's area; the absolute value makes its
        // winding irrelevant.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(area, 0.75, 1e-9) << "the hole is left out";

    std::vector<GlyphContour> huge = {{{0, 0}, {1e200, 0}, {1, 1}}};
    EXPECT_FALSE(tessellateGlyph(huge, false, triangles));
    // The list still held the square's triangles, so this also shows that a refused glyph clears
    // the output.
    EXPECT_TRUE(triangles.empty());
}
}  // namespace
