// fps_overlay.h: the frame rate in the top left corner, for `-fps`.
#pragma once

#include <cstdint>

class FpsOverlay {
public:
    // Counts this frame and draws the rate of the last whole second over it.
    // Leaves the GL state as it found it.
    void draw();

private:
    std::int64_t secondStart = -1;  // -1 until the first frame
    int frames = 0, rate = 0;
};
