// platform.h: the only door between the saver and the operating system.
//
// Window and OpenGL context, input events, buffer swap, display facts, clock,
// user and host names, opening a URL with the user's default application and
// the per-user configuration folder. Everything else in the program talks to
// this header and never to SDL or X11 directly. The HTTP client and the picture
// decoders are their own small headers beside this one.
//
// The clock, the names and the open-URL call can be replaced by a test through
// the `testing` overrides at the bottom; nothing else is meant to be faked.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class WindowKind {
    Fullscreen,  // borderless desktop-sized window on the primary display, pointer hidden
    Windowed,    // an ordinary resizable window
    Foreign,     // an existing X window (XScreenSaver's), never mapped by us
    Offscreen,   // no display at all: SDL's offscreen driver, real Mesa OpenGL
};

struct WindowRequest {
    WindowKind kind = WindowKind::Windowed;
    int width = 1024;   // Windowed and Offscreen only
    int height = 768;
    unsigned long foreignWindow = 0;  // Foreign only: the X window id, 0 for the root window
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
// Presents the back buffer; counted (presentedFrames) for tests.
void swapBuffers();
std::uint64_t presentedFrames();
// Paints the window black without OpenGL (for a window that has no context).
void fillBlack();
// Size of the drawable in pixels.
void drawableSize(int& width, int& height);

struct ScreenInfo {
    int width = 1024;
    int height = 768;
    int refreshRate = 0;  // Hz; 0 when the system does not know
    int colorBits = 24;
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

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick count.
std::uint32_t tickCount();
// Milliseconds since an arbitrary start on a 64-bit monotonic clock: never
// wraps, never jumps with the wall clock. Every elapsed-time test uses it.
std::int64_t monotonicMs();
// Seconds since 1970 on the wall clock: for ages that must agree between
// processes (the disk cache).
std::int64_t wallClockSeconds();

struct LocalTime {
    int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;
};
LocalTime localTime();

// The login name and the host name; nothing when the system cannot say.
std::optional<std::string> userName();
std::optional<std::string> computerName();

// The one rule for what may leave the program as a web address, wherever an
// address is fetched, opened or routed: "http://" or "https://" in any letter
// case, followed by something.
bool isWebAddress(const std::string& address);
// The address with every byte that is not a URL character (space, control
// bytes, bytes of 0x80 and above, and " < > \ ^ ` { | }) percent-encoded.
std::string encodeUrl(const std::string& address);

// Opens a web address (encoded as above) or an existing local file with the
// user's default application. Anything else is refused. Never runs a shell.
bool openUrl(const std::string& urlOrPath);

// $XDG_CONFIG_HOME/tarvo, or ~/.config/tarvo; not created here.
std::string configDir();
// $XDG_CACHE_HOME/tarvo, or ~/.cache/tarvo; not created here.
std::string cacheDir();

// Two allocator arenas for the whole process instead of one a thread: the
// loader's eight threads each kept an arena of their own, fragmented by
// pictures, feeds and transfers, and the resident size crept up hour after
// hour. The threads wait on the network, not on the allocator. Called first
// thing in main(), before any thread starts.
void limitAllocatorArenas();

// Gives the free pages of every allocator arena back to the system. A saver
// runs for hours, decoding pictures of several MiB on its loader threads; the
// allocator keeps what each thread's arena once held, and the resident size
// would climb picture after picture. Called after each picture is done with.
void releaseFreeMemory();

// Seams for tests. Each override stays until reset with std::nullopt / nullptr.
namespace testing {
void setTickCount(std::optional<std::uint32_t> ms);
void setWallClock(std::optional<std::int64_t> seconds);
// Where the disk cache lives, instead of $XDG_CACHE_HOME/tarvo.
void setCacheDir(std::optional<std::string> folder);
void setLocalTime(std::optional<LocalTime> time);
void setUserName(std::optional<std::optional<std::string>> name);
void setComputerName(std::optional<std::optional<std::string>> name);
// Receives every openUrl request that passed the checks, instead of the system.
void setUrlOpener(std::function<bool(const std::string&)> opener);
// Makes the next createContext fail.
void failNextContext();
}  // namespace testing

}  // namespace platform
