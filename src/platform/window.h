// window.h: the door to the window, its OpenGL context, the displays and the
// input, and whether anyone can see what is drawn.
//
// What each system implements, and where:
//                                      Linux (SDL over X11)       Windows
//   openWindow closeWindow             sdl/window_sdl.cpp         win32/window_win32.cpp
//   createContext destroyContext       sdl/window_sdl.cpp         win32/window_win32.cpp
//   swapBuffers presentedFrames        sdl/window_sdl.cpp         win32/window_win32.cpp
//   fillBlack viewports selectSurface  sdl/window_sdl.cpp         win32/window_win32.cpp
//   pointerPosition                    sdl/window_sdl.cpp         win32/window_win32.cpp
//   screenInfo                         sdl/window_sdl.cpp         win32/window_win32.cpp
//   waitEvent                          sdl/events_sdl.cpp         win32/window_win32.cpp
//   system_calls::displayShown         sdl/window_sdl.cpp         win32/window_win32.cpp
//   system_calls::onBattery            linux/power_supply_linux.cpp  win32/window_win32.cpp
// The SDL room asks the window system under it (a foreign window, the
// monitor's power) through sdl/foreign_window.h, which x11/ implements.
// displayShown and onBattery themselves are system.cpp's, over the
// system_calls.h halves, with the overrides of testing.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class WindowKind {
    Fullscreen,  // every display covered, each with a viewport of its own; pointer hidden
    Windowed,    // an ordinary resizable window
    Foreign,     // an existing window: XScreenSaver's or the preview's on X11, the preview's parent on Windows
    Offscreen,   // no display at all: SDL's offscreen driver, real Mesa OpenGL
};

struct WindowRequest {
    WindowKind kind = WindowKind::Windowed;
    int width = 1024;   // Windowed and Offscreen only
    int height = 768;
    // Foreign only: the X window id (0 for the root window); on Windows the
    // parent window, which gets a child window filling it.
    std::uintptr_t foreignWindow = 0;
};

// Opens the video system and the window (with OpenGL attributes set: RGBA,
// double buffer, depth 24 or more, compatibility profile). No GL context yet.
// On failure returns false and says why in `why`.
bool openWindow(const WindowRequest& request, std::string& why);
// Creates the OpenGL context on the window and makes it current; asks for
// vsync. False when no context can be made.
bool createContext();
// Deletes the context (if any) and then the window; safe to call twice.
void destroyContext();
void closeWindow();
// Presents the back buffer of the selected surface (selectSurface); counted
// (presentedFrames) for tests.
void swapBuffers();
std::uint64_t presentedFrames();
// Paints the window black without OpenGL (for a window that has no context).
void fillBlack();
// Where one frame is drawn: a rectangle of a surface in pixels, from its
// bottom left corner as OpenGL counts. Full screen there is one a display,
// each showing the same frame as a run on that display alone would: on
// Windows they are parts of one window over the virtual screen; on Linux
// each display has a window (a surface) of its own.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    int surface = 0;
    // The monitor's top left corner on the desktop (full screen): where it
    // stands among the others, from the left.
    int left = 0, top = 0;
    bool operator==(const Viewport&) const = default;
};
// The viewports as the displays stand now (a display added or taken away
// changes them); none when there is nothing to draw into (a foreign window
// that went away).
std::vector<Viewport> viewports();
// Makes OpenGL draw into surface `surface` of viewports(); false when that
// surface is gone (a monitor unplugged since), and nothing may be drawn for it.
bool selectSurface(int surface);
// Where the pointer is on the desktop (the coordinates of Viewport::left and
// top); nothing when the system cannot say.
struct Point {
    int x = 0, y = 0;
};
std::optional<Point> pointerPosition();

// Whether what is drawn can be seen now: false while the monitor is off
// (Windows: the display state the system reports; Linux full screen: the X
// server's DPMS state, where a server without it counts as on), while a
// windowed run is minimised or hidden, and while the window a preview or
// XScreenSaver gave is not shown. Cheap enough to ask every tick.
bool displayShown();
// Whether the computer runs on battery now (Windows: the system's power
// status and its notifications; Linux: /sys/class/power_supply). Where the
// system cannot tell, mains.
bool onBattery();

struct ScreenInfo {
    int width = 1024;
    int height = 768;
    int refreshRate = 0;  // Hz; 0 when the system does not know
};
ScreenInfo screenInfo();

// Input, already turned into the terms the saver speaks: keys are Windows
// virtual-key numbers (0x1B Escape, 0x0D Enter, 0x21/0x22 Page Up/Down,
// 0x25-0x28 arrows, 0x41-0x5A letters, 0x70-0x7B F1-F12). Alt chords and F10
// arrive as SystemKey.
enum class EventType { KeyDown, KeyUp, SystemKey, PointerMove, PointerButton, FocusGained,
                       FocusLost, Resized, CloseRequested };
struct Event {
    EventType type = EventType::CloseRequested;
    int key = 0;         // KeyDown, KeyUp
    int x = 0, y = 0;    // PointerMove: window coordinates; Resized: new size
};
// Waits up to `timeoutMs` (0: just polls) for one event; false when none came.
bool waitEvent(Event& event, int timeoutMs);

}  // namespace platform
