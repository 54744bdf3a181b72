// platform.h: the only door between the saver and the operating system.
//
// Window and OpenGL context, input events, buffer swap, display facts, clock,
// user and host names, opening a URL with the user's default application, the
// per-user folders, files, locks, the system's own settings store, the
// system's conventions for a screen saver (with its settings dialog) and font
// lookup. Everything else in the program talks to this header and never to
// SDL, X11, POSIX, fontconfig or Win32 directly. The HTTP client, the loader,
// the disk cache and the picture decoders are portable headers beside this one.
//
// Each system has its own room below this folder, chosen by CMake: sdl/ and
// x11/ (the window on Linux), posix/ (clock, files, fontconfig) and win32/
// (everything on Windows).
//
// The clock, the names and the open-URL call can be replaced by a test through
// the `testing` overrides at the bottom; nothing else is meant to be faked.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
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
// The local time of a moment on the wall clock (seconds since 1970).
LocalTime localTimeAt(std::int64_t secondsSince1970);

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
// A value for an address's query: every byte but the unreserved characters
// (letters, digits, "-", ".", "_", "~") percent-encoded.
std::string encodeQueryValue(const std::string& value);

// Opens a web address (encoded as above) or an existing local file with the
// user's default application. Anything else is refused. Never runs a shell.
bool openUrl(const std::string& urlOrPath);

// The settings program of the desktop (Linux: tarvo-settings, installed
// beside this program), run with these arguments and waited for: its exit
// status. Nothing when there is no display to show it on or no such program
// (and on Windows, whose dialog is this program's own).
std::optional<int> runSettingsProgram(const std::vector<std::string>& arguments);

// $XDG_CONFIG_HOME/tarvo, or ~/.config/tarvo (%APPDATA%\Tarvo on Windows); not created here.
std::string configDir();
// $XDG_CACHE_HOME/tarvo, or ~/.cache/tarvo (%LOCALAPPDATA%\Tarvo\cache on Windows); not created here.
std::string cacheDir();
// The documentation installed with the program, where the system keeps it
// (on Windows the README beside the program, else in the programs folder's
// Tarvo, where the installer puts it); nothing when it is not there.
std::optional<std::string> installedReadme();

// Files and folders. Paths are UTF-8 on every system (Windows gets them
// through its wide-character calls); "/" separates folders everywhere.
struct FileStatus {
    bool exists = false;
    bool regular = false;
    bool folder = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // since 1970
};
FileStatus fileStatus(const std::string& path);  // links followed
bool isRegularFile(const std::string& path);
// Makes the folder and the missing ones above it, private to the user.
bool makeDirectories(const std::string& path);
// At most `maxBytes` of a regular file; nothing when it cannot be read. `cut`
// (when given) says whether the file held more. Readers never stop another
// process from replacing the file.
std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes, bool* cut = nullptr);
// Replaces the file atomically: a temporary file in the same folder (named
// `<file>.<unique>.tmp`), then a rename over it, so a reader sees the old file
// or the new one. `durable` also flushes the file and the rename to the disk
// before returning (settings); without it a crash may lose the new file but
// never leaves half of one (cached copies that can be fetched again).
bool replaceFile(const std::string& path, std::initializer_list<std::string_view> pieces, bool durable);
inline bool replaceFile(const std::string& path, std::string_view contents, bool durable) {
    return replaceFile(path, {contents}, durable);
}
bool removeFile(const std::string& path);
// Whether this user may change the file: false when it is marked read-only
// or its permissions do not allow writing (a missing file: false).
bool canWriteFile(const std::string& path);
// The file that `path` names once every link is followed; `path` itself when
// it is no link, or a link that cannot be followed. Writing a file through a
// link replaces the file the link names, so that the link stays.
std::string linkTarget(const std::string& path);
// Sets the file's modified time to now (the disk cache's "last used").
void markUsed(const std::string& path);
struct FolderEntry {
    std::string name;
    FileStatus status;
};
// The entries of a folder, "." and ".." left out; empty when it cannot be read.
std::vector<FolderEntry> listFolder(const std::string& path);
// A folder as the user writes it in the feed list: "~" and "~/..." start at
// the home folder; on Windows %NAME% is taken from the environment and "\"
// becomes "/". Anything else is returned as it is.
std::string expandUserPath(const std::string& path);

// An exclusive lock on a lock file (made when missing) that every process of
// the user respects, held for the object's life. Waits for another holder,
// unless `wait` is false: then `busy` says another process holds it.
class FileLock {
public:
    explicit FileLock(const std::string& path, bool wait = true);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return handle != kNone; }
    bool busy() const { return heldElsewhere; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle = kNone;
    bool heldElsewhere = false;
};

// A whole file mapped read-only into memory (fonts: FreeType reads them from
// memory, which also spares it the system's path encodings).
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    bool ok() const { return bytes != nullptr; }
    const unsigned char* data() const { return bytes; }
    std::size_t size() const { return length; }

private:
    const unsigned char* bytes = nullptr;
    std::size_t length = 0;
    [[maybe_unused]] std::intptr_t handle = -1;  // the mapping's own handle where the system has one
};

// The system's own store of the user's settings (the registry on Windows):
// named signed 32-bit values. Where the system has none (Linux), `available`
// says so and the settings file serves.
namespace system_store {
bool available();
enum class Read {
    Found,        // `value` holds the stored number
    Missing,      // the store exists but holds no such value (or one of another type or size)
    Created,      // the store did not exist: it was made now, holding 0 under `name`
    Unavailable,  // the store cannot be opened
};
Read read(const std::string& name, std::int32_t& value);
// As read, but never makes the store: Missing when there is none.
Read peek(const std::string& name, std::int32_t& value);
bool write(const std::string& name, std::int32_t value);
}  // namespace system_store

// Font lookup. A face is a file and its number inside it (collections hold several).
struct FontFile {
    std::string path;
    int index = 0;
};
// The installed face of this family (exactly that family); nothing when absent.
std::optional<FontFile> findFontFamily(const std::string& family);
// The system's general sans-serif face.
std::optional<FontFile> defaultSansFont();
// Outline faces that have character `c`, the best first, at most `limit`.
std::vector<FontFile> fontsWithCharacter(char32_t c, std::size_t limit);

// How this system starts a screen saver. Windows passes an empty command line
// or a switch the saver does not know when it means "configure", and
// configuring shows a settings dialog. Linux runs a window without arguments,
// refuses what it does not know, and configures by opening the feed list.
struct LaunchConventions {
    bool emptyConfigures = false;
    bool unknownConfigures = false;
    bool settingsDialog = false;
};
LaunchConventions launchConventions();

// The saver's settings dialog, where the conventions have one (Windows' /c):
// three pages (General, Feeds, Photos) in the system's own font, keys and
// scaling. The shell owns the model: it fills this with plain values and the
// calls the dialog makes for everything it does not decide itself (each edit
// of a list, with its refusal; what a check answers; what OK writes); the
// dialog only shows them. Every call runs on the dialog's thread. Text is UTF-8.
struct SettingsValues {
    int mode = 0;  // 0 clock, 1 RSS feeds, 2 photos
    int textPercent = 100;
    bool digitRings = false;
    bool textPanel = false;
    int rssColour = 0;  // indices into SettingsDialog::colours
    int photoColour = 0;
    bool batteryFullRate = false;
    // Full screen over several monitors: each its own show, or all the same;
    // with each its own, each monitor's mode from the left (0 clock, 1 RSS
    // feeds, 2 photos, 3 off, kAsStartIn for the mode above).
    static constexpr int kAsStartIn = -1, kOff = 3, kMonitors = 16;
    bool eachMonitorItsOwn = false;
    std::array<int, kMonitors> monitorModes = allAsStartIn();

private:
    static constexpr std::array<int, kMonitors> allAsStartIn() {
        std::array<int, kMonitors> modes{};
        for (int& m : modes) m = kAsStartIn;
        return modes;
    }
};
struct SettingsColour {
    std::string name;
    std::uint8_t red = 0, green = 0, blue = 0;
};
struct SettingsFeed {
    std::string name, address;
};
struct SettingsPhoto {
    std::string entry, kind;  // as the photo section writes it; "Folder", "Tag"…
};
struct SettingsLists {
    std::vector<SettingsFeed> feeds;
    std::vector<SettingsPhoto> photos;
};
struct SettingsCheckAnswer {
    std::size_t row = 0;  // the row as it was when the check started
    bool ok = false;
    std::string text;
};
// A check of one list's rows as they are: polled from a timer, cancelled at
// once (no call waits on the network).
struct SettingsCheck {
    std::function<void()> start;
    std::function<std::vector<SettingsCheckAnswer>()> poll;
    std::function<bool()> busy;
    std::function<void()> cancel;
};
struct SettingsSaveAnswer {
    enum class Then {
        Close,        // written (or nothing to write)
        Stay,         // the message says what was not written; the dialog keeps every change
        OfferReload,  // the feed list changed on disk: the message asks whether to read it again
    } then = Then::Close;
    std::string message;  // shown first, when not empty
};
using SettingsRefusal = std::optional<std::string>;  // why an edit was refused, or nothing when done
struct SettingsDialog {
    std::string title;
    // The window it is modal to; 0, or a handle that is no window, gives none.
    std::uintptr_t owner = 0;
    SettingsValues values, defaults;
    int minTextPercent = 50, maxTextPercent = 200;
    std::vector<SettingsColour> colours;
    std::string checkingText;  // a row's Check column while it waits
    // Said once, when the dialog opens.
    std::vector<std::string> notices;
    // Why the lists cannot be edited, shown on their pages; empty when they can.
    std::string listsRefusal;
    // Why a field of the small entry dialogs cannot be taken, shown in place
    // with the field chosen; the edit below still has the last word.
    std::function<SettingsRefusal(const std::string&)> feedNameProblem, feedAddressProblem, tagProblem;
    // The lists as they are, after each edit.
    std::function<SettingsLists()> lists;
    std::function<SettingsRefusal(const std::string& name, const std::string& address)> addFeed;
    std::function<SettingsRefusal(std::size_t row, const std::string& name, const std::string& address)> editFeed;
    std::function<SettingsRefusal(const std::string& path)> addFolder;
    std::function<SettingsRefusal(const std::string& text)> addFeedOrTag;  // a picture feed or a tag
    std::function<void(std::size_t row)> removeFeed, removePhoto;
    // Up (-1) or down (+1); false at that end.
    std::function<bool(std::size_t row, int by)> moveFeed, movePhoto;
    SettingsCheck feedCheck, photoCheck;
    // "Open the feed list file": says why it failed, or nothing.
    std::function<std::optional<std::string>()> openFeedListFile;
    // Before OK writes: a question to ask (Yes writes, No goes back), or nothing.
    std::function<std::optional<std::string>()> questionBeforeSave;
    std::function<SettingsSaveAnswer(const SettingsValues&)> save;
    // Reads the feed list again (after OfferReload): why it could not, or nothing.
    std::function<std::optional<std::string>()> reload;
};
// Shows it until OK (after `save` closed it), Cancel, Escape or the close
// button; false when it cannot be shown. The system without one shows nothing.
bool showSettingsDialog(const SettingsDialog& dialog);
// The program's arguments in UTF-8 (Windows reads its wide command line).
std::vector<std::string> commandLineArguments(int argc, char** argv);
// Makes standard output and error reach the console the program was started
// from: a Windows GUI program has none of its own. Nothing elsewhere.
void attachConsole();

// Two allocator arenas for the whole process instead of one a thread: the
// loader's eight threads each kept an arena of their own, fragmented by
// pictures, feeds and transfers, and the resident size crept up hour after
// hour. The threads wait on the network, not on the allocator. Also, blocks
// of a picture's size (a download, a texture's pixels) always get pages of
// their own, given back when freed: left to itself the allocator raises that
// bound after the first such block is freed, and the next pictures' blocks
// then stay in the arenas. Called first thing in main(), before any thread starts.
void limitAllocatorArenas();

// Gives the free pages of every allocator arena back to the system. A saver
// runs for hours, decoding pictures of several MiB on its loader threads; the
// allocator keeps what each thread's arena once held, and the resident size
// would climb picture after picture. Called after each picture is done with.
void releaseFreeMemory();

// The calling thread yields to the others when the processor is busy: the
// loader's, so that decoding a large photo takes its time from the frames
// less. Within the program's own share; nothing runs above normal.
void lowerThisThreadPriority();
// The calling thread's priority against a normal thread's (positive: lower),
// as the system counts it; for tests.
int thisThreadPriorityDrop();

// Seams for tests. Each override stays until reset with std::nullopt / nullptr.
namespace testing {
void setTickCount(std::optional<std::uint32_t> ms);
void setWallClock(std::optional<std::int64_t> seconds);
// Where the disk cache lives, instead of $XDG_CACHE_HOME/tarvo.
void setCacheDir(std::optional<std::string> folder);
// Where the configuration folder is, instead of $XDG_CONFIG_HOME/tarvo.
void setConfigDir(std::optional<std::string> folder);
void setLocalTime(std::optional<LocalTime> time);
void setUserName(std::optional<std::optional<std::string>> name);
void setComputerName(std::optional<std::optional<std::string>> name);
// Receives every openUrl request that passed the checks, instead of the system.
void setUrlOpener(std::function<bool(const std::string&)> opener);
// Makes the next createContext fail.
void failNextContext();
// Linux: what onBattery() would say of a folder laid out as /sys/class/power_supply.
bool onBatteryIn(const std::string& root);
// What displayShown() and onBattery() answer, instead of the system.
void setDisplayShown(std::optional<bool> shown);
void setOnBattery(std::optional<bool> battery);
}  // namespace testing

}  // namespace platform
