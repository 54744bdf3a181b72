// view_motion.h: the motion the two feed views share. Every motion moves by
// a step a frame that is 100 / the refresh rate (1.67 at 60 Hz), so that it
// takes the same time whatever the rate; the title cards (a feed's name, a
// tag's) approach the viewer the same way in both views.
#pragma once

#include "core/display_info.h"

#include <algorithm>

// The step of a frame on this display.
inline float frameStep(const DisplayInfo& display) {
    return 100.0f / static_cast<float>(display.refreshRate > 0 ? display.refreshRate : 60);
}

// One frame of a title card's approach: z from -35 to -29.5 by step / 100,
// fading in over its first 1.5 units, held, fading out over its last 1.5.
// The callers double their step for the card, and keep it doubled for what
// they draw after it in the same frame: the panel and the first frame of a
// photo move at the card's pace while it runs.
struct CardFrame {
    float alpha;  // the card's alpha this frame
    bool done;    // the card has arrived; z is left where it stopped
};
inline CardFrame approachCard(float& z, float step, float fullAlpha) {
    if (z < -32.5f) {
        const float alpha = std::max(0.0f, 1 - (-32.5f - z) * 2 / 3) * fullAlpha;
        z += step * 0.01f;
        return {alpha, false};
    }
    if (z < -31) {
        z += step * 0.01f;
        return {fullAlpha, false};
    }
    if (z < -29.5f) {
        const float alpha = (-29.5f - z) * 2 / 3 * fullAlpha;
        z += step * 0.01f;
        return {alpha, false};
    }
    return {0, true};
}
