#include "shell/saver_proc.h"

#include "content/feed_content.h"
#include "core/key_table.h"
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "platform/window.h"
#include "shell/fps_overlay.h"
#include "shell/gl_context.h"
#include "shell/show_set.h"

#include <cstdlib>

SaverWindow saverWindow;

namespace {
void teardown() {
    saverWindow.timerRunning = false;
    if (saverWindow.contextMade || saverShows.first().currentMode()) releaseContext();
    saverWindow.contextMade = false;
}

void creationSequence() {
    platform::ScreenInfo screen = platform::screenInfo();
    DisplayInfo display = saverShows.display();
    display.screenWidth = screen.width;
    display.screenHeight = screen.height;
    saverShows.setDisplay(display);
    // Each monitor its own show only full screen: a window, XScreenSaver's
    // (one hack a screen) and a preview are one show.
    saverShows.allowEachItsOwn(saverWindow.kind == SaverKind::Fullscreen && !saverWindow.preview);
    saverShows.startUp();
    if (!InitContent()) return;
    display.refreshRate = screen.refreshRate > 0 ? screen.refreshRate : 60;
    saverShows.setDisplay(display);
    if (!setupContext()) {
        teardown();
        return;
    }
    saverWindow.contextMade = true;
    saverWindow.timerPeriodMs = timerPeriod(display.refreshRate);
    saverWindow.batteryFullRate = peekSetting(setting::kBatteryFullRate).value_or(0) == 1;
    saverWindow.timerRunning = true;
}

// What the platform's screen-saver library does with what the saver passes on.
long defaultProc(SaverMessage message) {
    bool closes = false;
    switch (message) {
    case SaverMessage::Close: closes = true; break;
    case SaverMessage::MouseMove:
    case SaverMessage::MouseButton:
    case SaverMessage::SystemKey: closes = saverWindow.kind == SaverKind::Fullscreen; break;
    case SaverMessage::FocusLost:
        // Only a focus that was had can be lost; a window that never got it is not closed.
        closes = saverWindow.kind == SaverKind::Fullscreen && saverWindow.focusSeen;
        break;
    case SaverMessage::FocusGained: saverWindow.focusSeen = true; break;
    default: break;
    }
    if (closes && !saverWindow.closing) {
        saverWindow.closing = true;
        ScreenSaverProc(SaverMessage::Destroy);
    }
    return 0;
}

// A tick moves the motion on by two frames and draws and presents only the
// second: with vsync a tick then costs at most one refresh and one frame's
// drawing, and the saver keeps the pace its frame counts are made for.
void renderFrame(bool present) {
    saverShows.step();
    if (!present) return;
    const std::vector<ShowSet::Assigned>& assigned = saverShows.assignment();
    if (saverWindow.views.empty() || assigned.size() != saverWindow.views.size()) {
        // No layout given (a test's window): the viewport as it stands.
        saverShows.first().draw();
        if (saverWindow.showFps) drawFpsOverlay();
        platform::swapBuffers();
        return;
    }
    // Surface by surface: a surface's back buffer is presented before the
    // next is drawn, as a driver may keep no back buffer for a surface that
    // is not current. A surface gone since the layout (its monitor
    // unplugged) is skipped.
    for (std::size_t i = 0; i < saverWindow.views.size(); ++i) {
        const platform::Viewport& view = saverWindow.views[i];
        if (!platform::selectSurface(view.surface)) continue;
        setView(view.x, view.y, view.width, view.height);
        saverShows.show(assigned[i].show).draw(assigned[i].view);
        if (saverWindow.showFps) drawFpsOverlay();
        if (i + 1 == saverWindow.views.size() || saverWindow.views[i + 1].surface != view.surface)
            platform::swapBuffers();
    }
    platform::selectSurface(saverWindow.views.front().surface);
}
}  // namespace

void layOutViews(const std::vector<platform::Viewport>& views) {
    saverWindow.views = views;
    saverShows.layOut(views, saverWindow.contextMade);
    // The first viewport's projection stays set between frames: what a mode
    // does outside drawing (a start behind black) sees a screen's shape.
    if (saverWindow.contextMade && !views.empty()) {
        platform::selectSurface(views.front().surface);
        setView(views.front().x, views.front().y, views.front().width, views.front().height);
    }
}

int timerPeriod(int refreshRate) { return 900 / (refreshRate > 0 ? refreshRate : 60); }

void resetSaverWindow(SaverKind kind, bool preview) {
    saverWindow = SaverWindow{};
    saverWindow.kind = kind;
    saverWindow.preview = preview;
    saverShows.clearKeys();
}

long ScreenSaverProc(SaverMessage message, int a, int b) {
    switch (message) {
    case SaverMessage::Create:
        creationSequence();
        return 0;
    case SaverMessage::Destroy:
        teardown();
        return 0;
    case SaverMessage::Size: {
        platform::Viewport whole;
        whole.width = a;
        whole.height = b;
        layOutViews({whole});
        return 0;
    }
    case SaverMessage::KeyDown:
        if (saverWindow.kind == SaverKind::Foreign) return 0;
        // Tab hands the keys to the next monitor's show, where there are several.
        if (a == VK_TAB_KEY && saverShows.eachItsOwn()) saverShows.nextKeyShow();
        else saverShows.keyShow().keys.press(a);
        return 0;
    case SaverMessage::KeyUp:
        saverShows.releaseKey(a);
        return 0;
    case SaverMessage::MouseMove:
        if (saverWindow.mouseOriginX == -1) {
            saverWindow.mouseOriginX = a;
            saverWindow.mouseOriginY = b;
            return 0;
        }
        if (std::abs(a - saverWindow.mouseOriginX) < mouseThreshold &&
            std::abs(b - saverWindow.mouseOriginY) < mouseThreshold)
            return 0;
        return defaultProc(message);
    case SaverMessage::Timer:
        if (!saverWindow.timerRunning || saverWindow.closing) return 0;
        // Nobody can see the screen: nothing is stepped or drawn, so the
        // motion waits (the clock reads the time when it draws again), and
        // only Escape is acted on; the loads under way still finish.
        saverWindow.unseen = !platform::displayShown();
        if (saverWindow.unseen) {
            if (saverShows.keyShow().keys.consume(VK_ESCAPE_KEY) && saverWindow.kind != SaverKind::Foreign)
                ScreenSaverProc(SaverMessage::Close);
            return 0;
        }
        renderFrame(false);
        frameTick();
        return 0;
    default:
        return defaultProc(message);
    }
}

void frameTick() {
    if (saverShows.keyShow().keys.consume(VK_ESCAPE_KEY) && saverWindow.kind != SaverKind::Foreign) {
        ScreenSaverProc(SaverMessage::Close);
        return;
    }
    // A preview is a thumbnail, and on battery the frames cost power: every
    // other tick is shown, and the motion keeps the saver's pace.
    ++saverWindow.ticks;
    const bool halfRate = saverWindow.preview || (!saverWindow.batteryFullRate && platform::onBattery());
    renderFrame(!halfRate || saverWindow.ticks % 2 == 0);
    saverShows.handleKeys();
    saverShows.endKeyTick();
    saverShows.report();
}
