// The saver's windows and OpenGL context on SDL2.
//
// One context per process and the windows it draws into, all owned here:
// one window, or full screen one on each display (the primary's window is
// "the" window: its focus counts, and it is made last so that it has it). A
// foreign window (XScreenSaver's) is checked through Xlib before SDL adopts
// it, because SDL would abort on an X error if the id named no window.
#include "platform/testing.h"
#include "platform/window.h"

#include "platform/sdl/foreign_window.h"
#include "platform/sdl/sdl_windows.h"
#include "platform/system_calls.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string_view>
#include <vector>

namespace platform {
namespace {
SDL_Window* window = nullptr;
std::vector<SDL_Window*> otherDisplays;  // full screen: the windows on the displays after the first
int currentSurface = 0;
SDL_GLContext context = nullptr;
bool videoOpen = false;
bool failContextOnce = false;
std::uint64_t presented = 0;
std::uint32_t rebuiltAt = 0;  // SDL_GetTicks() when the displays' windows were last made again
WindowKind openedKind = WindowKind::Windowed;
unsigned long openedForeignId = 0;

// The X window we draw into, so that its disappearance closes the saver.
void watchWindow() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        watchForeignWindow(static_cast<unsigned long>(info.info.x11.window));
}

SDL_Window* surfaceWindow(int surface) {
    if (surface <= 0) return window;
    const auto index = static_cast<std::size_t>(surface - 1);
    return index < otherDisplays.size() ? otherDisplays[index] : nullptr;
}

// The monitors full screen covers, the primary first: as the X server's
// RandR has them (it knows of monitors switched off, SDL 2 does not), or as
// SDL lists its displays where RandR cannot say.
std::vector<SDL_Rect> monitorRects() {
    std::vector<SDL_Rect> rects;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "x11")
        for (const DesktopMonitor& m : desktopMonitors()) rects.push_back({m.x, m.y, m.width, m.height});
    if (!rects.empty()) return rects;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds{0, 0, 1024, 768};
        SDL_GetDisplayBounds(display, &bounds);
        rects.push_back(bounds);
    }
    if (rects.empty()) rects.push_back({0, 0, 1024, 768});
    return rects;
}

bool isSdlDisplay(const SDL_Rect& rect) {
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_RectEquals(&bounds, &rect)) return true;
    }
    return false;
}

// A borderless window covering the monitor at `bounds`; a monitor without
// OpenGL still gets its screen blanked, by a plain window.
SDL_Window* fullscreenWindow(const SDL_Rect& bounds, bool primary) {
    // The display's own size as well: without a window manager to apply the
    // full-screen state, the window would otherwise stay 1x1. A monitor SDL
    // does not know of (switched on since it started) gets a window of that
    // size and place, which SDL's full-screen state would move onto another.
    Uint32 flags = (isSdlDisplay(bounds) ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_BORDERLESS) | SDL_WINDOW_ALWAYS_ON_TOP;
    if (!primary) flags |= SDL_WINDOW_SKIP_TASKBAR;
    SDL_Window* made = SDL_CreateWindow("Tarvo", bounds.x, bounds.y, bounds.w, bounds.h, flags | SDL_WINDOW_OPENGL);
    if (!made) made = SDL_CreateWindow("Tarvo", bounds.x, bounds.y, bounds.w, bounds.h, flags);
    return made;
}

void makeOtherDisplayWindows(const std::vector<SDL_Rect>& monitors) {
    for (std::size_t i = 1; i < monitors.size(); ++i)
        if (SDL_Window* made = fullscreenWindow(monitors[i], false)) otherDisplays.push_back(made);
}

void closeOtherDisplayWindows() {
    if (context && currentSurface != 0) SDL_GL_MakeCurrent(window, context);
    currentSurface = 0;
    for (SDL_Window* other : otherDisplays) SDL_DestroyWindow(other);
    otherDisplays.clear();
}

void setGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}
}  // namespace

bool openWindow(const WindowRequest& request, std::string& why) {
    closeWindow();
    openedKind = request.kind;
    unsigned long foreignId = 0;
    openedForeignId = 0;
    // Above $SDL_VIDEODRIVER: a snapshot must never open a window on a display,
    // and XScreenSaver's window is an X window whatever the environment says.
    if (request.kind == WindowKind::Offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (request.kind == WindowKind::Foreign) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        foreignId = request.foreignWindow ? request.foreignWindow : rootWindow();
        if (!foreignWindowExists(foreignId, why)) return false;
    }
    // The saver is the screen saver: in no kind of run may it reset the X
    // server's idle time or ask the desktop to stay awake, or the monitor
    // would never power down and the machine never sleep. SDL does both
    // unless told to allow the screen saver.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!videoOpen && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    if (!videoOpen) {
        // One reference of our own keeps the GL driver loaded for the whole
        // process: destroying the last window would otherwise unload it.
        SDL_GL_LoadLibrary(nullptr);
    }
    videoOpen = true;
    setGlAttributes();
    switch (request.kind) {
    case WindowKind::Fullscreen: {
        watchMonitors();
        const std::vector<SDL_Rect> monitors = monitorRects();
        makeOtherDisplayWindows(monitors);
        window = fullscreenWindow(monitors.front(), true);
        if (window) SDL_ShowCursor(SDL_DISABLE);
        break;
    }
    case WindowKind::Windowed:
        window = SDL_CreateWindow("Tarvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, request.width,
                                  request.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        break;
    case WindowKind::Offscreen:
        window = SDL_CreateWindow("Tarvo", 0, 0, request.width, request.height, SDL_WINDOW_OPENGL);
        break;
    case WindowKind::Foreign:
        SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
        window = SDL_CreateWindowFrom(reinterpret_cast<void*>(foreignId));
        openedForeignId = foreignId;
        break;
    }
    if (!window) {
        why = std::string("cannot create the window: ") + SDL_GetError();
        closeWindow();
        return false;
    }
    watchWindow();
    return true;
}

bool createContext() {
    if (!window || context) return context != nullptr;
    if (failContextOnce) {
        failContextOnce = false;
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) return false;
    watchWindow();  // after the driver's own set-up, which may swap handlers
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        destroyContext();
        return false;
    }
    // One presented frame a tick: vsync against tearing costs at most a
    // refresh a tick. Waiting for it once a display would cost one each.
    SDL_GL_SetSwapInterval(openedKind == WindowKind::Offscreen || !otherDisplays.empty() ? 0 : 1);
    return true;
}

void destroyContext() {
    if (!context) return;
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    context = nullptr;
    currentSurface = 0;
}

void closeWindow() {
    destroyContext();
    closeOtherDisplayWindows();
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    // The video system and its GL driver stay loaded until the process ends:
    // unloading the driver gains nothing and hides its allocations from leak checks.
}

void swapBuffers() {
    if (!context) return;
    if (SDL_Window* target = surfaceWindow(currentSurface)) SDL_GL_SwapWindow(target);
    ++presented;
}

bool selectSurface(int surface) {
    if (!surfaceWindow(surface)) return false;
    if (!context || surface == currentSurface) return true;
    if (SDL_Window* target = surfaceWindow(surface); target && SDL_GL_MakeCurrent(target, context) == 0) {
        currentSurface = surface;
        return true;
    }
    return false;
}

std::optional<Point> pointerPosition() {
    if (!window || openedKind != WindowKind::Fullscreen) return std::nullopt;
    Point at;
    SDL_GetGlobalMouseState(&at.x, &at.y);
    return at;
}

bool sdlIsPrimaryWindow(std::uint32_t windowId) { return window && SDL_GetWindowID(window) == windowId; }

void sdlDisplaysChanged() {
    if (!window || openedKind != WindowKind::Fullscreen) return;
    closeOtherDisplayWindows();
    const std::vector<SDL_Rect> monitors = monitorRects();
    SDL_SetWindowPosition(window, monitors.front().x, monitors.front().y);
    SDL_SetWindowSize(window, monitors.front().w, monitors.front().h);
    makeOtherDisplayWindows(monitors);
    // The windows made now took the focus from the primary one, whose focus
    // counts: it gets it back, and the loss meanwhile is not the saver's.
    rebuiltAt = SDL_GetTicks();
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

bool sdlWindowsJustRebuilt() { return rebuiltAt != 0 && SDL_GetTicks() - rebuiltAt < 1000; }

std::uint64_t presentedFrames() { return presented; }

void fillBlack() {
    for (int surface = 0; SDL_Window* target = surfaceWindow(surface); ++surface) {
        if (SDL_Surface* pixels = SDL_GetWindowSurface(target)) {
            SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0, 0, 0));
            SDL_UpdateWindowSurface(target);
        }
    }
}

std::vector<Viewport> viewports() {
    std::vector<Viewport> views;
    if (!window) return views;
    if (openedKind == WindowKind::Foreign) {
        // A window that XScreenSaver destroyed has no size: nothing may be
        // drawn into it any more (Mesa's software renderer would draw into
        // freed memory), and the saver closes.
        Viewport whole;
        if (!foreignWindowSize(openedForeignId, whole.width, whole.height)) noteForeignWindowLost();
        else if (whole.width > 0 && whole.height > 0) views.push_back(whole);
        return views;
    }
    // Monitors switched off or on (RandR's word, which SDL 2 does not act on).
    if (openedKind == WindowKind::Fullscreen && monitorsChanged()) sdlDisplaysChanged();
    for (int surface = 0; SDL_Window* target = surfaceWindow(surface); ++surface) {
        Viewport view;
        view.surface = surface;
        SDL_GL_GetDrawableSize(target, &view.width, &view.height);
        SDL_GetWindowPosition(target, &view.left, &view.top);
        if (view.width > 0 && view.height > 0) views.push_back(view);
    }
    return views;
}

namespace system_calls {
bool displayShown() {
    if (!window) return false;
    if (openedKind == WindowKind::Offscreen) return true;
    if (openedKind == WindowKind::Windowed)
        return (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
    // Asked of the X server at most a few times a second: for a foreign
    // window (XScreenSaver's or a settings dialog's) whether it is mapped;
    // full screen, whether the monitor is on. (Under XScreenSaver the daemon
    // itself ends the hack when it powers the monitor down.)
    static std::uint32_t askedAt = 0;
    static bool shown = true;
    const std::uint32_t now = SDL_GetTicks();
    if (askedAt == 0 || now - askedAt >= 250) {
        shown = openedKind == WindowKind::Foreign ? foreignWindowViewable(openedForeignId) : monitorOn();
        askedAt = now == 0 ? 1 : now;
    }
    return shown;
}
}  // namespace system_calls

ScreenInfo screenInfo() {
    ScreenInfo info;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0) display = 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0) {
        info.width = mode.w;
        info.height = mode.h;
        info.refreshRate = mode.refresh_rate;
    }
    return info;
}

namespace testing {
void failNextContext() { failContextOnce = true; }
}  // namespace testing

}  // namespace platform
