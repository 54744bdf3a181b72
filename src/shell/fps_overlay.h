// fps_overlay.h: the frame rate in the top left corner, for `-fps`.
#pragma once

// Counts this frame and draws the rate of the last whole second over it.
// Leaves the GL state as it found it.
void drawFpsOverlay();
