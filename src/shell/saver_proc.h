// saver_proc.h: the saver window's life, message by message.
//
// Creation sets up the layer, the feed machinery and the GL context, each step
// only if the one before succeeded, and then starts the frame timer. Each tick
// draws two frames and hands the keys to the layer once; Escape closes after
// the tick's first frame. How the window closes on input depends on how the
// saver runs: full screen it closes on the pointer, buttons, system keys and
// lost focus; in a window only on Escape or its close button; in a window that
// XScreenSaver owns, input is XScreenSaver's.
#pragma once

#include "platform/window.h"
#include "shell/fps_overlay.h"
#include "shell/show_set.h"

#include <cstdint>
#include <vector>

enum class SaverMessage { Create, Destroy, Size, Close, KeyDown, KeyUp, SystemKey, MouseMove, MouseButton,
                          FocusGained, FocusLost, Timer };
enum class SaverKind { Fullscreen, Windowed, Foreign, Offscreen };

struct SaverWindow {
    SaverKind kind = SaverKind::Windowed;
    bool preview = false;  // drawn in the system's preview of the saver
    std::uint64_t ticks = 0;
    bool timerRunning = false;
    int timerPeriodMs = 0;
    int mouseOriginX = -1;  // -1 until the first pointer position is seen
    int mouseOriginY = 0;
    bool focusSeen = false;
    bool closing = false;
    bool contextMade = false;
    bool showFps = false;  // -fps: the frame rate in a corner
    FpsOverlay fpsOverlay;
    bool batteryFullRate = false;  // the user's choice: every frame on battery too
    // The last tick found the screen unseen (monitor off, window hidden):
    // nothing was stepped or drawn, and the loop may wait longer.
    bool unseen = false;
    // Where each frame is drawn: one viewport a display, each given its show (show_set.h).
    std::vector<platform::Viewport> views;
};

constexpr int mouseThreshold = 20;

// One saver: its window's state and the shows drawn in it. Whoever runs the
// saver (main, a test, a bench) makes one and hands it to every message.
struct Saver {
    SaverWindow window;
    ShowSet shows;
};

// a, b: the key for KeyDown/KeyUp; the position for MouseMove; the size for
// Size (one viewport over the whole window).
long ScreenSaverProc(Saver& saver, SaverMessage message, int a = 0, int b = 0);
// The viewports changed (a display came or went, the window was resized).
void layOutViews(Saver& saver, const std::vector<platform::Viewport>& views);
// The second half of a timer tick.
void frameTick(Saver& saver);
// 900 / refresh rate in whole milliseconds; a rate of 0 (unknown) counts as 60 Hz.
int timerPeriod(int refreshRate);
// Puts the saver window back to its state before creation (a second run of
// one saver).
void resetSaverWindow(Saver& saver, SaverKind kind, bool preview);
