// The slide view's rules for a photo's size on screen and its description's lines.
#include "modes/photo_slide_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
TEST(PhotoSlideViewSize, FollowsTheSizeRuleAt1024x768) {
    struct Case {
        int w, h;
        float width, height;
    };
    // A unit is 768 / 24 = 32 pixels here, so 240x180 gives 7.5 by 5.625 units and meets no limit.
    // 1000x300 would be 31.25 wide and is scaled down to 28, its height to 8.4. 1000x750 would
    // also be 23.4 high, so the height limit of 20 decides and the width becomes 26.67.
    for (Case c : {Case{240, 180, 7.5f, 5.625f}, {500, 375, 15.625f, 11.71875f}, {1000, 300, 28, 8.4f},
                   {1000, 750, 26.6667f, 20}, {300, 900, 6.6667f, 20}}) {
        auto e = PhotoSlideView::photoExtent(c.w, c.h, 768);
        EXPECT_NEAR(e.right - e.left, c.width, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(e.top - e.bottom, c.height, 1e-3) << c.w << "x" << c.h;
        // The extent is centred across: the left edge mirrors the right one.
        EXPECT_FLOAT_EQ(e.left, -e.right);
    }
}

// A unit is 1/24 of the screen's height across and down alike, so a photo keeps its shape.
TEST(PhotoSlideViewSize, KeepsItsShapeOnAWideScreen) {
    auto e = PhotoSlideView::photoExtent(240, 240, 1080);
    EXPECT_FLOAT_EQ(e.right - e.left, 5.3333335f);
    EXPECT_FLOAT_EQ(e.top - e.bottom, 5.3333335f);
    e = PhotoSlideView::photoExtent(1920, 1080, 1080);
    EXPECT_FLOAT_EQ(e.right - e.left, 28) << "the width limit holds";
    EXPECT_FLOAT_EQ(e.top - e.bottom, 15.75f);
}

TEST(PhotoSlideViewDescription, CutsIntoAtMostFourLines) {
    std::string words;
    while (words.size() < 400) words += "word" + std::to_string(words.size() % 10) + " ";
    bool more = false;
    EXPECT_EQ(PhotoSlideView::descriptionLines(words.substr(0, 120), more).size(), 3u);
    EXPECT_FALSE(more);
    // The 402 characters of `words` do not fit in four lines, so `more` must turn true.
    auto lines = PhotoSlideView::descriptionLines(words, more);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_TRUE(more);
    EXPECT_GT(lines[0].size(), 42u);
    EXPECT_EQ(lines[1][0], ' ') << "later lines begin with the space";
    // `more` is still true from the call before, so the check after this one also proves that the
    // function resets it.
    EXPECT_EQ(PhotoSlideView::descriptionLines(std::string(500, 'x'), more),
              std::vector<std::string>{std::string(42, 'x') + " ..."})
        << "a description without spaces is cut at the line's length";
    EXPECT_FALSE(more);
    lines = PhotoSlideView::descriptionLines("a " + std::string(5000, 'y') + " b", more);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "a " + std::string(40, 'y') + " ...") << "so is a line holding one huge word";
}
}  // namespace
