// display_info.h: the facts about the screen that the timer and all motion use.
#pragma once

struct DisplayInfo {
    int screenWidth = 1024;
    int screenHeight = 768;
    int colorBits = 16;
    int refreshRate = 85;  // Hz; per-frame motion is scaled by 100 / refreshRate
};

extern DisplayInfo displayInfo;
