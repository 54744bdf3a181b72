/*
 * Drives approachCard by hand, at single depths and then over a whole approach, and checks that
 * frameStep scales inversely with the refresh rate.
 */
#include "modes/view_motion.h"

#include <gtest/gtest.h>

// The card's alpha at the depths where its fades begin and end, and the
// frames the whole approach takes at a step.
TEST(ViewMotion, ACardFadesInHoldsAndFadesOutOnItsWay) {
    // Both fades change alpha by 2/3 per unit of z: at -33, one unit past -34, it is 2/3; at
    // -29.75, a quarter unit before -29.5, it is 1/6.
    const struct {
        float z, alpha;
    } cases[] = {{-35, 0}, {-34, 0}, {-33, 2.0f / 3}, {-32.5f, 1}, {-31.5f, 1}, {-30.5f, 2.0f / 3}, {-29.75f, 1.0f / 6}};
    for (const auto& c : cases) {
        float z = c.z;
        const CardFrame frame = approachCard(z, 2, 0.9f);
        EXPECT_NEAR(frame.alpha, c.alpha * 0.9f, 1e-5f) << c.z;
        EXPECT_FALSE(frame.done) << c.z;
        EXPECT_FLOAT_EQ(z, c.z + 0.02f) << "moved by the step / 100";
    }
    for (float step : {1.0f, 3.3333333f}) {
        float z = -35;
        int frames = 0;
        while (!approachCard(z, step, 1).done) ++frames;
        // From -35 to -29.5 is 5.5 units: about 550 frames at step 1, 165 at 3.33.
        EXPECT_NEAR(frames, 5.5f / (step * 0.01f), 1.5f) << step;
    }
}

TEST(ViewMotion, TheStepMakesAMotionTakeTheSameTimeAtAnyRate) {
    DisplayInfo display;
    for (int rate : {30, 60, 144}) {
        display.refreshRate = rate;
        EXPECT_FLOAT_EQ(frameStep(display) * static_cast<float>(rate), 100) << rate;
    }
    display.refreshRate = 0;
    EXPECT_FLOAT_EQ(frameStep(display), 100.0f / 60) << "an unknown rate counts as 60";
}
