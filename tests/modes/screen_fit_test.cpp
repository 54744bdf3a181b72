// Keeping read lines on the screen, checked against the turn sampled finely:
// every line's ends, where the fit puts them, projected at each of two
// thousand turns across the reading.
#include "modes/screen_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr float kFourThirds = 0.55228475f;  // tan 22.5 degrees times 4/3
constexpr double kPi = 3.14159265358979323846;

// How far out the lines reach over the turn, as a share of the room the
// margin leaves (1 at its edge): the furthest right and the furthest left.
struct Reach {
    double right = -1e9, left = 1e9;
    bool inFront = true;
};
Reach reach(const std::vector<FitLine>& lines, const Fit& fit, const FitView& view) {
    Reach r;
    const double room = view.tanHalfWidth * (1 - kScreenMargin);
    for (int i = 0; i <= 2000; ++i) {
        const double a = (view.fromDegrees + (view.toDegrees - view.fromDegrees) * i / 2000.0) * kPi / 180;
        for (std::size_t k = 0; k < lines.size(); ++k)
            for (float edge : {lines[k].left, lines[k].right}) {
                const double x = lines[k].anchor + fit.scales[k] * (edge - lines[k].anchor);
                const double depth = view.distance - x * std::sin(a);
                if (depth <= 0) r.inFront = false;
                const double seen = (fit.shift + x * std::cos(a)) / depth / room;
                r.right = std::max(r.right, seen);
                r.left = std::min(r.left, seen);
            }
    }
    return r;
}

const FitView kReading{kFourThirds, 25, -10, 45, true};

TEST(ScreenFit, ALineThatFitsIsLeftExactlyAsItIs) {
    const std::vector<FitLine> lines{{-0.2f, 10, -0.2f}, {-0.25f, 9, -0.25f, true}};
    const Fit fit = fitLines(lines, kReading);
    EXPECT_EQ(fit.shift, 0.0f);
    EXPECT_EQ(fit.scales, (std::vector<float>{1, 1}));
    EXPECT_LT(reach(lines, fit, kReading).right, 1);
}

// Each case: the lines and whether the group should move left, right, or shrink.
TEST(ScreenFit, LinesPastAnEdgeMoveJustEnoughAndShrinkOnlyWhenWiderThanTheScreen) {
    struct Case {
        const char* name;
        std::vector<FitLine> lines;
        FitView view;
        int shiftSign;       // -1 left, 1 right, 0 none
        bool rightTouches, leftTouches;
        std::vector<bool> shrunk;
    };
    const FitView centred{kFourThirds, 30, 0, 0, false};
    const FitView wide{0.7363797f, 25, -10, 45, true};  // 16:9
    const Case cases[] = {
        {"past the right edge", {{-0.2f, 20, -0.2f}}, kReading, -1, true, false, {false}},
        {"mirrored, past the left edge", {{-20, 0.2f, 0.2f}}, kReading, 1, false, true, {false}},
        {"wider than the screen", {{-0.2f, 60, -0.2f}}, kReading, -1, true, true, {true}},
        {"a shorter line on a 4:3 screen", {{-0.2f, 14, -0.2f}}, kReading, -1, true, false, {false}},
        {"the same line on a wide screen", {{-0.2f, 14, -0.2f}}, wide, 0, false, false, {false}},
        {"a long title shrinks alone", {{-0.25f, 80, -0.25f, true}, {-0.2f, 14, -0.2f}, {-0.2f, 18, -0.2f}},
         kReading, -1, true, true, {true, false, false}},
        {"a wide body shrinks together", {{-0.2f, 40, -0.2f}, {-0.2f, 38, -0.2f}}, kReading, -1, true, true,
         {true, true}},
        {"centred and too wide", {{-30, 30, 0}}, centred, 0, true, true, {true}},
        {"a right-to-left title over a left-to-right text", {{-70, 0.25f, 0.25f, true}, {-0.2f, 18, -0.2f}},
         kReading, -1, true, true, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fit fit = fitLines(c.lines, c.view);
        const Reach r = reach(c.lines, fit, c.view);
        EXPECT_TRUE(r.inFront);
        EXPECT_LE(r.right, 1.0001);
        EXPECT_GE(r.left, -1.0001);
        if (c.shiftSign < 0) {
            EXPECT_LT(fit.shift, 0);
        } else if (c.shiftSign > 0) {
            EXPECT_GT(fit.shift, 0);
        } else if (!c.view.mayShift) {
            EXPECT_EQ(fit.shift, 0);
        }
        // Just enough: the edge that made it move or shrink is reached.
        EXPECT_EQ(r.right > 0.999, c.rightTouches);
        EXPECT_EQ(r.left < -0.999, c.leftTouches);
        ASSERT_EQ(fit.scales.size(), c.shrunk.size());
        for (std::size_t i = 0; i < c.shrunk.size(); ++i) {
            if (c.shrunk[i]) EXPECT_LT(fit.scales[i], 1) << i;
            else EXPECT_EQ(fit.scales[i], 1) << i;
        }
    }
}

TEST(ScreenFit, ShrinkingKeepsTheAnchorWhereItIs) {
    // A line that starts at -0.25 keeps starting there, however small it gets.
    const std::vector<FitLine> lines{{-0.25f, 200, -0.25f}};
    const Fit fit = fitLines(lines, kReading);
    ASSERT_LT(fit.scales[0], 0.2f);
    EXPECT_FLOAT_EQ(lines[0].anchor + fit.scales[0] * (lines[0].left - lines[0].anchor), -0.25f);
}

// A long line high above the eye, turning its right end towards the viewer:
// that end must not come so near that its letters leave the top of the screen.
TEST(ScreenFit, ATurningLineKeepsItsLettersBelowTheTop) {
    FitLine line{-0.25f, 30, -0.25f, false, 3, 0.35f, 1.1f};
    const FitView view{2.0f, 25, -10, 45, true};  // wide enough that only the rows limit it
    const Fit fit = fitLines({line}, view);
    ASSERT_LT(fit.scales[0], 1);
    const double s = fit.scales[0];
    const double nearest = 25 - (line.anchor + s * (line.right - line.anchor)) * std::sin(45 * kPi / 180);
    const double top = (line.y + s * line.above) / nearest / (view.tanHalfHeight * (1 - kScreenMargin));
    EXPECT_LE(top, 1.0001);
    EXPECT_GT(top, 0.999) << "just enough";
    line.y = -20;  // already below the screen where it turns: shrinking would not help
    EXPECT_EQ(fitLines({line}, view).scales[0], 1);
}

TEST(ScreenFit, HopelessViewsGiveFiniteAnswers) {
    struct Case {
        const char* name;
        std::vector<FitLine> lines;
        FitView view;
    };
    const Case cases[] = {
        {"no width at all", {{-0.2f, 20, -0.2f}}, {0, 25, -10, 45, true}},
        {"a window one pixel wide", {{-0.2f, 20, -0.2f}, {-5, 0.2f, 0.2f}}, {0.0005f, 25, -10, 45, true}},
        {"a window one pixel high", {{-0.2f, 20, -0.2f}}, {400, 25, -10, 45, true}},
        {"nearer than the eye allows", {{-0.2f, 20, -0.2f}}, {kFourThirds, 0.5f, -10, 45, true}},
        {"a line a million units long", {{-0.2f, 1e6f, -0.2f}}, kReading},
        {"no lines", {}, kReading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fit fit = fitLines(c.lines, c.view);
        EXPECT_TRUE(std::isfinite(fit.shift));
        ASSERT_EQ(fit.scales.size(), c.lines.size());
        for (float s : fit.scales) {
            EXPECT_TRUE(std::isfinite(s));
            EXPECT_GT(s, 0);
            EXPECT_LE(s, 1);
        }
    }
}
}  // namespace
