// The message loop: SDL events become the saver's messages, and a tick is due
// one timer period after the last one began.
#include "shell/run_loop.h"

#include "core/key_table.h"
#include "core/settings_store.h"
#include "io/png_write.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/window.h"
#include "shell/saver_proc.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {
void dispatch(Saver& saver, const platform::Event& event) {
    using platform::EventType;
    switch (event.type) {
    case EventType::KeyDown: ScreenSaverProc(saver, SaverMessage::KeyDown, event.key); break;
    case EventType::KeyUp: ScreenSaverProc(saver, SaverMessage::KeyUp, event.key); break;
    case EventType::SystemKey: ScreenSaverProc(saver, SaverMessage::SystemKey); break;
    case EventType::PointerMove: ScreenSaverProc(saver, SaverMessage::MouseMove, event.x, event.y); break;
    case EventType::PointerButton: ScreenSaverProc(saver, SaverMessage::MouseButton); break;
    case EventType::FocusGained: ScreenSaverProc(saver, SaverMessage::FocusGained); break;
    case EventType::FocusLost: ScreenSaverProc(saver, SaverMessage::FocusLost); break;
    case EventType::Resized: break;  // the loop compares the drawable size every tick
    case EventType::CloseRequested: ScreenSaverProc(saver, SaverMessage::Close); break;
    }
}

std::uint64_t foreignWindowId(const SaverOptions& options, bool& ok) {
    ok = true;
    if (options.windowId != 0) return options.windowId;
    const char* named = std::getenv("XSCREENSAVER_WINDOW");
    if (!named || !*named) return 0;  // the root window
    std::uint64_t id = 0;
    ok = parseWindowId(named, id);
    return id;
}

// One run of the saver in one window. Whichever way the run ends, the one way
// out is the same: the saver's Destroy (when it was created), then the window closes.
class SaverRun {
public:
    explicit SaverRun(Saver& saver) : saver(saver) {}
    SaverRun(const SaverRun&) = delete;
    SaverRun& operator=(const SaverRun&) = delete;
    ~SaverRun() { end(); }

    // Opens the window and readies the saver's window record; false with the reason.
    bool open(const platform::WindowRequest& request, SaverKind kind, std::string& why, bool preview = false) {
        if (!platform::openWindow(request, why)) return false;
        windowOpen = true;
        resetSaverWindow(saver, kind, preview);
        return true;
    }
    // The saver's Create (context, layer, first mode); false when there is no OpenGL context.
    bool create() {
        created = true;
        ScreenSaverProc(saver, SaverMessage::Create);
        return saver.window.timerRunning;
    }
    void end() {
        if (created) ScreenSaverProc(saver, SaverMessage::Destroy);
        if (windowOpen) platform::closeWindow();
        created = windowOpen = false;
    }

private:
    Saver& saver;
    bool windowOpen = false, created = false;
};

// The window to ask for; false (with the exit status) when it cannot be named.
bool windowFor(const SaverOptions& options, platform::WindowRequest& request, SaverKind& kind, int& status) {
    switch (options.action) {
    case SaverAction::Fullscreen:
        request.kind = platform::WindowKind::Fullscreen;
        kind = SaverKind::Fullscreen;
        return true;
    case SaverAction::Foreign: {
        bool ok = true;
        request.kind = platform::WindowKind::Foreign;
        request.foreignWindow = static_cast<std::uintptr_t>(foreignWindowId(options, ok));
        kind = SaverKind::Foreign;
        if (!ok) std::fprintf(stderr, "tarvo: XSCREENSAVER_WINDOW is not a window id\n");
        status = 2;
        return ok;
    }
    default:
        request.kind = platform::WindowKind::Windowed;
        kind = SaverKind::Windowed;
        return true;
    }
}

// With TARVO_FRAME_REPORT=FILE, how many frames were presented in how long,
// written once the saver has ended (scripts/pace reads it). The file is
// opened only then, so nothing of it weighs on the frames measured.
void writeFrameReport(std::uint64_t frames, std::int64_t sinceMs) {
    const char* path = std::getenv("TARVO_FRAME_REPORT");
    if (!path || !*path) return;
    std::FILE* file = std::fopen(path, "w");
    if (!file) return;
    const double seconds = static_cast<double>(platform::monotonicMs() - sinceMs) / 1000.0;
    std::fprintf(file, "presented %llu frames in %.3f seconds\n", static_cast<unsigned long long>(frames), seconds);
    std::fclose(file);
}

// While nobody can see the screen, how often the loop asks again.
constexpr int kUnseenPeriodMs = 200;

// The timer on the one thread until the saver closes: events as they come, a
// tick one timer period after the last one began.
void runTicks(Saver& saver, std::vector<platform::Viewport> views) {
    std::int64_t lastTick = platform::monotonicMs();
    while (!saver.window.closing) {
        int wait = 100;
        if (saver.window.unseen) {
            // Nothing is drawn: look again a few times a second, and wake for input.
            const auto since = platform::monotonicMs() - lastTick;
            wait = since >= kUnseenPeriodMs ? 0 : static_cast<int>(kUnseenPeriodMs - since);
        } else if (saver.window.timerRunning) {
            auto since = platform::monotonicMs() - lastTick;
            wait = since >= saver.window.timerPeriodMs ? 0 : static_cast<int>(saver.window.timerPeriodMs - since);
        }
        platform::Event event;
        if (platform::waitEvent(event, wait)) {
            dispatch(saver, event);
            continue;
        }
        const int period = saver.window.unseen ? kUnseenPeriodMs : saver.window.timerPeriodMs;
        if (!saver.window.timerRunning || platform::monotonicMs() - lastTick < period) continue;
        lastTick = platform::monotonicMs();
        // A window that XScreenSaver owns can be resized without telling us,
        // and displays come and go.
        std::vector<platform::Viewport> now = platform::viewports();
        if (now.empty()) continue;  // nothing to draw into: no frame
        if (now != views) {
            views = std::move(now);
            layOutViews(saver, views);
        }
        ScreenSaverProc(saver, SaverMessage::Timer);
    }
}
}  // namespace

int runSaver(Saver& saver, const SaverOptions& options) {
    platform::WindowRequest request;
    SaverKind kind = SaverKind::Windowed;
    int status = 0;
    if (!windowFor(options, request, kind, status)) return status;
    // One full-screen saver at a time: the screen is covered already.
    std::optional<platform::FileLock> screenTaken;
    if (kind == SaverKind::Fullscreen && platform::makeDirectories(platform::cacheDir())) {
        screenTaken.emplace(platform::cacheDir() + "/fullscreen.lock", false);
        if (screenTaken->busy()) {
            std::fprintf(stderr, "tarvo: already running full screen\n");
            return 0;
        }
    }
    SaverRun run(saver);
    std::string why;
    if (!run.open(request, kind, why)) {
        bool noSuchWindow = kind == SaverKind::Foreign && why.rfind("no X window", 0) == 0;
        if (kind == SaverKind::Foreign && !noSuchWindow) std::fprintf(stderr, "tarvo: no OpenGL on this window (%s)\n", why.c_str());
        else std::fprintf(stderr, "tarvo: %s\n", why.c_str());
        return noSuchWindow ? 2 : 1;
    }
    saver.window.showFps = options.showFps;
    // What the user chose (XScreenSaver's settings): the mode constructed
    // first saves it as the remembered one, as its key would.
    if (options.mode >= 0) saver.shows.first().modeOverride = options.mode;
    if (!run.create()) {
        std::fprintf(stderr, "tarvo: cannot create an OpenGL context on this window\n");
        if (kind != SaverKind::Fullscreen) return 1;
        // A screen saver still blanks the screen: black, until the input that closes it.
        platform::fillBlack();
    }
    const std::vector<platform::Viewport> views = platform::viewports();
    layOutViews(saver, views);
    const std::int64_t ticksBegan = platform::monotonicMs();
    const std::uint64_t framesBefore = platform::presentedFrames();
    runTicks(saver, views);
    writeFrameReport(platform::presentedFrames() - framesBefore, ticksBegan);
    return 0;
}

int runPreview(Saver& saver, const SaverOptions& options) {
    setSettingsReadOnly(true);  // a preview changes nothing the saver remembers
    platform::WindowRequest request;
    request.kind = platform::WindowKind::Foreign;
    request.foreignWindow = static_cast<std::uintptr_t>(options.windowId);
    SaverRun run(saver);
    std::string why;
    if (!run.open(request, SaverKind::Foreign, why, true)) {
        std::fprintf(stderr, "tarvo: %s\n", why.c_str());
        return 2;
    }
    // Without OpenGL the window keeps its black background until it goes.
    if (!run.create()) std::fprintf(stderr, "tarvo: cannot create an OpenGL context on this window\n");
    const std::vector<platform::Viewport> views = platform::viewports();
    layOutViews(saver, views);
    runTicks(saver, views);
    return 0;
}

int runSnapshot(Saver& saver, const SaverOptions& options) {
    setSettingsReadOnly(true);  // a picture of the saver never changes what it remembers
    if (options.mode >= 0) saver.shows.first().modeOverride = options.mode;
    platform::WindowRequest request;
    request.kind = platform::WindowKind::Offscreen;
    request.width = options.width;
    request.height = options.height;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(options.width) * options.height * 4);
    {
        SaverRun run(saver);
        std::string why;
        if (!run.open(request, SaverKind::Offscreen, why)) {
            std::fprintf(stderr, "tarvo: %s\n", why.c_str());
            return 1;
        }
        if (!run.create()) {
            std::fprintf(stderr, "tarvo: cannot create an OpenGL context\n");
            return 1;
        }
        ScreenSaverProc(saver, SaverMessage::Size, options.width, options.height);
        // Frames as the timer makes them, two a tick with the keys after the
        // second, without waiting: the first of a tick is only stepped.
        for (int frame = 1; frame <= options.frames; ++frame) {
            if (frame % 2 == 0 || frame == options.frames) saver.shows.first().render();
            else saver.shows.first().step();
            if (frame == options.frames) {
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glReadPixels(0, 0, options.width, options.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            }
            // No swap: nothing is shown, and the offscreen driver keeps memory for every presented frame.
            if (frame % 2 == 0 || frame == options.frames) glFinish();
            if (frame % 2 == 0) saver.shows.first().handleKeys();
        }
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the screen has no transparency
    if (!io::writePng(options.snapshotPath, options.width, options.height, pixels)) {
        std::fprintf(stderr, "tarvo: cannot write %s\n", options.snapshotPath.c_str());
        return 1;
    }
    std::printf("%s\n", options.snapshotPath.c_str());
    return 0;
}
