#include "shell/saver_proc.h"

#include "content/feed_content.h"
#include "core/key_table.h"
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "platform/window.h"
#include "shell/gl_context.h"
#include "shell/show_set.h"

#include <cstdlib>

namespace {
void teardown(Saver& saver) {
    saver.window.timerRunning = false;
    if (saver.window.contextMade || saver.shows.first().currentMode()) releaseContext(saver.shows);
    saver.window.contextMade = false;
}

void creationSequence(Saver& saver) {
    platform::ScreenInfo screen = platform::screenInfo();
    DisplayInfo display = saver.shows.display();
    display.screenWidth = screen.width;
    display.screenHeight = screen.height;
    saver.shows.setDisplay(display);
    // Each monitor its own show only full screen: a window, XScreenSaver's
    // (one hack a screen) and a preview are one show.
    saver.shows.allowEachItsOwn(saver.window.kind == SaverKind::Fullscreen && !saver.window.preview);
    saver.shows.startUp();
    if (!InitContent()) return;
    display.refreshRate = screen.refreshRate > 0 ? screen.refreshRate : 60;
    saver.shows.setDisplay(display);
    if (!setupContext(saver.shows)) {
        teardown(saver);
        return;
    }
    saver.window.contextMade = true;
    saver.window.timerPeriodMs = timerPeriod(display.refreshRate);
    saver.window.batteryFullRate = peekSetting(setting::kBatteryFullRate).value_or(0) == 1;
    saver.window.timerRunning = true;
}

// What the platform's screen-saver library does with what the saver passes on.
long defaultProc(Saver& saver, SaverMessage message) {
    bool closes = false;
    switch (message) {
    case SaverMessage::Close: closes = true; break;
    case SaverMessage::MouseMove:
    case SaverMessage::MouseButton:
    case SaverMessage::SystemKey: closes = saver.window.kind == SaverKind::Fullscreen; break;
    case SaverMessage::FocusLost:
        // Only a focus that was had can be lost; a window that never got it is not closed.
        closes = saver.window.kind == SaverKind::Fullscreen && saver.window.focusSeen;
        break;
    case SaverMessage::FocusGained: saver.window.focusSeen = true; break;
    default: break;
    }
    if (closes && !saver.window.closing) {
        saver.window.closing = true;
        ScreenSaverProc(saver, SaverMessage::Destroy);
    }
    return 0;
}

// A tick moves the motion on by two frames and draws and presents only the
// second: with vsync a tick then costs at most one refresh and one frame's
// drawing, and the saver keeps the pace its frame counts are made for.
void renderFrame(Saver& saver, bool present) {
    saver.shows.step();
    if (!present) return;
    const std::vector<ShowSet::Assigned>& assigned = saver.shows.assignment();
    if (saver.window.views.empty() || assigned.size() != saver.window.views.size()) {
        // No layout given (a test's window): the viewport as it stands.
        saver.shows.first().draw();
        if (saver.window.showFps) saver.window.fpsOverlay.draw();
        platform::swapBuffers();
        return;
    }
    // Surface by surface: a surface's back buffer is presented before the
    // next is drawn, as a driver may keep no back buffer for a surface that
    // is not current. A surface gone since the layout (its monitor
    // unplugged) is skipped.
    for (std::size_t i = 0; i < saver.window.views.size(); ++i) {
        const platform::Viewport& view = saver.window.views[i];
        if (!platform::selectSurface(view.surface)) continue;
        setView(view.x, view.y, view.width, view.height);
        saver.shows.show(assigned[i].show).draw(assigned[i].view);
        if (saver.window.showFps) saver.window.fpsOverlay.draw();
        if (i + 1 == saver.window.views.size() || saver.window.views[i + 1].surface != view.surface)
            platform::swapBuffers();
    }
    platform::selectSurface(saver.window.views.front().surface);
}
}  // namespace

void layOutViews(Saver& saver, const std::vector<platform::Viewport>& views) {
    saver.window.views = views;
    saver.shows.layOut(views, saver.window.contextMade);
    // The first viewport's projection stays set between frames: what a mode
    // does outside drawing (a start behind black) sees a screen's shape.
    if (saver.window.contextMade && !views.empty()) {
        platform::selectSurface(views.front().surface);
        setView(views.front().x, views.front().y, views.front().width, views.front().height);
    }
}

int timerPeriod(int refreshRate) { return 900 / (refreshRate > 0 ? refreshRate : 60); }

void resetSaverWindow(Saver& saver, SaverKind kind, bool preview) {
    saver.window = SaverWindow{};
    saver.window.kind = kind;
    saver.window.preview = preview;
    saver.shows.clearKeys();
}

long ScreenSaverProc(Saver& saver, SaverMessage message, int a, int b) {
    switch (message) {
    case SaverMessage::Create:
        creationSequence(saver);
        return 0;
    case SaverMessage::Destroy:
        teardown(saver);
        return 0;
    case SaverMessage::Size: {
        platform::Viewport whole;
        whole.width = a;
        whole.height = b;
        layOutViews(saver, {whole});
        return 0;
    }
    case SaverMessage::KeyDown:
        if (saver.window.kind == SaverKind::Foreign) return 0;
        // Tab hands the keys to the next monitor's show, where there are several.
        if (a == VK_TAB_KEY && saver.shows.eachItsOwn()) saver.shows.nextKeyShow();
        else saver.shows.keyShow().keys.press(a);
        return 0;
    case SaverMessage::KeyUp:
        saver.shows.releaseKey(a);
        return 0;
    case SaverMessage::MouseMove:
        if (saver.window.mouseOriginX == -1) {
            saver.window.mouseOriginX = a;
            saver.window.mouseOriginY = b;
            return 0;
        }
        if (std::abs(a - saver.window.mouseOriginX) < mouseThreshold &&
            std::abs(b - saver.window.mouseOriginY) < mouseThreshold)
            return 0;
        return defaultProc(saver, message);
    case SaverMessage::Timer:
        if (!saver.window.timerRunning || saver.window.closing) return 0;
        // Nobody can see the screen: nothing is stepped or drawn, so the
        // motion waits (the clock reads the time when it draws again), and
        // only Escape is acted on; the loads under way still finish.
        saver.window.unseen = !platform::displayShown();
        if (saver.window.unseen) {
            if (saver.shows.keyShow().keys.consume(VK_ESCAPE_KEY) && saver.window.kind != SaverKind::Foreign)
                ScreenSaverProc(saver, SaverMessage::Close);
            return 0;
        }
        renderFrame(saver, false);
        frameTick(saver);
        return 0;
    default:
        return defaultProc(saver, message);
    }
}

void frameTick(Saver& saver) {
    if (saver.shows.keyShow().keys.consume(VK_ESCAPE_KEY) && saver.window.kind != SaverKind::Foreign) {
        ScreenSaverProc(saver, SaverMessage::Close);
        return;
    }
    // A preview is a thumbnail, and on battery the frames cost power: every
    // other tick is shown, and the motion keeps the saver's pace.
    ++saver.window.ticks;
    const bool halfRate = saver.window.preview || (!saver.window.batteryFullRate && platform::onBattery());
    renderFrame(saver, !halfRate || saver.window.ticks % 2 == 0);
    saver.shows.handleKeys();
    saver.shows.endKeyTick();
    saver.shows.report();
}
