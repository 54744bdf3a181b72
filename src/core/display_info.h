// display_info.h: the facts about a screen that the timer and all motion use.
// Each show has its own: the size of the monitor it is drawn on.
#pragma once

struct DisplayInfo {
    int screenWidth = 1024;
    int screenHeight = 768;
    int refreshRate = 85;  // Hz; per-frame motion is scaled by 100 / refreshRate
};
