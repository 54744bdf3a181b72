#include "shell/saver_proc.h"

#include "content/feed_content.h"
#include "core/display_info.h"
#include "core/key_table.h"
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "layer/gl_layer.h"
#include "platform/window.h"
#include "shell/fps_overlay.h"
#include "shell/gl_context.h"

#include <cstdlib>

SaverWindow saverWindow;

namespace {
void teardown() {
    saverWindow.timerRunning = false;
    if (saverWindow.contextMade || theLayer().currentMode()) releaseContext();
    saverWindow.contextMade = false;
}

void creationSequence() {
    platform::ScreenInfo screen = platform::screenInfo();
    displayInfo.screenWidth = screen.width;
    displayInfo.screenHeight = screen.height;
    theLayer().startUp();
    if (!InitContent()) return;
    displayInfo.refreshRate = screen.refreshRate > 0 ? screen.refreshRate : 60;
    displayInfo.colorBits = screen.colorBits;
    if (!setupContext()) {
        teardown();
        return;
    }
    saverWindow.contextMade = true;
    saverWindow.timerPeriodMs = timerPeriod(displayInfo.refreshRate);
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
    theLayer().step();
    if (!present) return;
    if (saverWindow.views.empty()) {
        // No layout given (a test's window): the viewport as it stands.
        theLayer().draw();
        if (saverWindow.showFps) drawFpsOverlay();
        platform::swapBuffers();
        return;
    }
    // Surface by surface: a surface's back buffer is presented before the
    // next is drawn, as a driver may keep no back buffer for a surface that
    // is not current.
    for (std::size_t i = 0; i < saverWindow.views.size(); ++i) {
        const platform::Viewport& view = saverWindow.views[i];
        platform::selectSurface(view.surface);
        setView(view.x, view.y, view.width, view.height);
        theLayer().draw(static_cast<int>(i));
        if (saverWindow.showFps) drawFpsOverlay();
        if (i + 1 == saverWindow.views.size() || saverWindow.views[i + 1].surface != view.surface)
            platform::swapBuffers();
    }
    platform::selectSurface(saverWindow.views.front().surface);
}
}  // namespace

void layOutViews(const std::vector<platform::Viewport>& views) {
    saverWindow.views = views;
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
    keyTable.clear();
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
        if (saverWindow.kind != SaverKind::Foreign) keyTable.press(a);
        return 0;
    case SaverMessage::KeyUp:
        keyTable.release(a);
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
            if (keyTable.consume(VK_ESCAPE_KEY) && saverWindow.kind != SaverKind::Foreign)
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
    if (keyTable.consume(VK_ESCAPE_KEY) && saverWindow.kind != SaverKind::Foreign) {
        ScreenSaverProc(SaverMessage::Close);
        return;
    }
    // A preview is a thumbnail, and on battery the frames cost power: every
    // other tick is shown, and the motion keeps the saver's pace.
    ++saverWindow.ticks;
    const bool halfRate = saverWindow.preview || (!saverWindow.batteryFullRate && platform::onBattery());
    renderFrame(!halfRate || saverWindow.ticks % 2 == 0);
    theLayer().handleKeys();
    keyTable.endTick();
}
