#include "layer/gl_layer.h"

#include "core/key_table.h"
#include "core/saver_settings.h"
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "platform/clock.h"
#include "text/outline_font.h"

#include <algorithm>

std::unique_ptr<Nimbra_Mode> GLLayer::construct(ModeType type) {
    std::unique_ptr<Nimbra_Mode> mode = makeMode ? makeMode(type, *this) : nullptr;
    if (!mode) mode = std::make_unique<Nimbra_Mode>(*this);  // a mode that draws nothing keeps the saver alive
    return mode;
}

void GLLayer::rememberMode(ModeType type) {
    // A monitor's own setting is read without side effects: written only when
    // the user chose another mode for it. The one setting of every monitor is
    // written by each mode made, as the saver always has.
    if (modeSettingPeeked && storedMode == type) return;
    writeSetting(modeSetting, type);
    storedMode = type;
}

bool GLLayer::startUp() {
    curMode.reset();
    nextMode.reset();
    fadeActive = false;
    fadeProgress = 0;
    nextModeType = 0;

    curModeType = 0;
    storedMode.reset();
    if (modeSettingPeeked) {
        // A monitor's own mode; none stored (or a negative one): the mode
        // remembered for all of them. Nothing is written by reading them.
        std::optional<std::int32_t> stored = peekSetting(modeSetting);
        if (stored && *stored >= 0) curModeType = *stored;
        else curModeType = std::max(0, peekSetting(setting::kModeType).value_or(0));
    } else {
        readSetting(modeSetting, curModeType);
    }
    if (curModeType < 0) curModeType = 0;
    if (modeOverride) curModeType = *modeOverride;
    std::int32_t percent = 100;
    readSetting(setting::kFontScale, percent);
    curFontScale = percent < 0 ? 1.0f : static_cast<float>(percent) * 0.01f;
    // The palette the settings windows show their swatches from.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {kBackgroundPalette[i][0], kBackgroundPalette[i][1], kBackgroundPalette[i][2]};
    pictureLoader = std::make_unique<PictureLoader>();
    // A number out of range gives the default mode; the one setting of every
    // monitor is left as read. Only a monitor's own setting may say "off".
    const bool known = curModeType == kRssModeType || curModeType == kPhotoModeType ||
                       (modeSettingPeeked && curModeType == kOffModeType);
    if (modeSettingPeeked) {
        if (!known) curModeType = kDefaultModeType;
        // What the first mode remembers is what was read: its making writes nothing.
        storedMode = curModeType;
    }
    curMode = construct(known ? curModeType : kDefaultModeType);
    curMode->helpShown = false;
    framesOfMode = 0;
    return true;
}

void GLLayer::startCurrentMode() {
    if (curMode) curMode->start();
}

namespace {
// The fade's phases, in its progress: a step of 0.01 a frame darkens the
// screen up to 1 (black), where the old mode goes and the new one starts,
// then the new mode shows through up to 2.
constexpr float kFadeStep = 0.01f;
constexpr float kBlack = 1.0f;
constexpr float kLoadingTextFrom = 0.96f;  // "loading..." shows over the last frames of darkening
constexpr float kMidpointEnd = 1.05f;      // black held while the progress passes this, and while the new mode loads
constexpr float kFadeEnd = 2.0f;
}  // namespace

void GLLayer::step() {
    modeShown = false;
    fadeView = FadeView{};
    if (!curMode) return;
    if (!fadeActive && curMode->loading()) {
        // A mode that starts while its feeds load (the saver's first mode)
        // waits behind the black of a fade's midpoint, as a switched-to one does.
        fadeActive = true;
        fadeProgress = kBlack;
        nextModeType = curModeType;
    }
    curMode->step();
    ++framesOfMode;
    modeShown = true;
    // step() may have asked for a switch; the mode stays current until the midpoint.
    if (fadeActive) stepFade();
}

void GLLayer::draw(int view) {
    viewDrawn = view;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!curMode) return;
    if (modeShown) {
        curMode->draw();
        curMode->drawStatus();
        curMode->drawHint();
        if (curMode->helpShown) curMode->drawHelp();
    }
    drawFade();
}

void GLLayer::stepFade() {
    const float t = fadeProgress;
    if (t < kBlack) {
        fadeView.alpha = t;
        fadeView.shows = t > kLoadingTextFrom && nextModeType != kDefaultModeType ? FadeShows::QuadAndLoadingText
                                                                                  : FadeShows::Quad;
    } else if (t <= kMidpointEnd) {
        fadeView.alpha = t;
        fadeView.shows = FadeShows::Quad;
        if (nextMode) {
            // The midpoint: behind a black screen the old mode goes and the new one starts.
            curMode->stop();
            curMode = std::move(nextMode);
            curMode->helpShown = false;
            curMode->start();
            curModeType = nextModeType;
            framesOfMode = 0;
            modeShown = false;
        }
        if (curMode->loading()) {
            // Held at black until the new mode's feeds are in; the dots show it is alive.
            fadeView.shows = FadeShows::QuadAndDots;
            // Dots that count up every half second on the system's clock, whatever the frame rate.
            fadeView.dots = static_cast<std::size_t>(platform::tickCount() / 500 % 4);
            return;
        }
    } else if (t <= kFadeEnd) {
        fadeView.alpha = kFadeEnd - t;
        fadeView.shows = FadeShows::Quad;
    } else {
        fadeActive = false;
        fadeProgress = 0;
    }
    fadeProgress += kFadeStep;
}

void GLLayer::drawFade() const {
    if (fadeView.shows == FadeShows::Nothing) return;
    glLoadIdentity();
    glColor4f(0, 0, 0, fadeView.alpha);
    glCallList(fadeList);
    const float s = curFontScale;
    if (fadeView.shows == FadeShows::QuadAndLoadingText) {
        glLoadIdentity();
        glTranslatef(0, 2, -30);
        glColor4f(s, s, s, 0.75f);
        drawText("loading...", true);
        glFlush();
    } else if (fadeView.shows == FadeShows::QuadAndDots) {
        glLoadIdentity();
        glTranslatef(0, 2, -30);
        glColor4f(s, s, s, 0.75f);
        const std::size_t dots = fadeView.dots;
        drawText("loading" + std::string(dots, '.') + std::string(3 - dots, ' '), true);
    }
}

void GLLayer::stepTextScale(float direction) {
    // The step is taken in double from the single-precision values, and the
    // percent saved comes from that double: one step down from 1.0 saves 94.
    double v = static_cast<double>(curFontScale) + direction * static_cast<double>(0.05f);
    curFontScale = static_cast<float>(v);
    writeSetting(setting::kFontScale, static_cast<std::int32_t>(v * 100));
}

void GLLayer::handleKeys() {
    if (!curMode) return;
    if (keys.consume(VK_NEXT_KEY)) {
        if (curFontScale > 0.5f) stepTextScale(-1);
    } else if (keys.consume(VK_PRIOR_KEY)) {
        if (curFontScale < 2.0f) stepTextScale(+1);
    } else if (keys.consume(VK_F1_KEY)) {
        curMode->toggleHelp();
    } else if (keys.consume('R')) {
        switchMode(kRssModeType);
    } else if (keys.consume('F')) {
        switchMode(kPhotoModeType);
    } else if (keys.consume('N')) {
        switchMode(kDefaultModeType);
    } else {
        curMode->handleKeys();
    }
}

bool GLLayer::switchMode(ModeType type) {
    if (type == curModeType || !curMode) return false;
    if (curMode->helpShown) curMode->toggleHelp();
    // A mode still loading stands behind a black screen already: go straight
    // to the midpoint, so its transfers are abandoned within the frame.
    fadeProgress = fadeActive && curMode->loading() ? 1.0f : 0.0f;
    fadeActive = true;
    nextModeType = type;
    nextMode.reset();  // an earlier request of this fade that never became current
    nextMode = construct(type);
    return true;
}

void GLLayer::createContextObjects() {
    // A name kept from an earlier context is that context's: never freed in this one.
    fadeList = glGenLists(1);
    glNewList(fadeList, GL_COMPILE);
    glTranslatef(0, 0, -10);
    glBegin(GL_QUADS);
    glVertex3f(-10, -10, 1);
    glVertex3f(10, -10, 1);
    glVertex3f(10, 10, 1);
    glVertex3f(-10, 10, 1);
    glEnd();
    glEndList();
}

void GLLayer::releaseContextObjects() {
    if (fadeList != 0) glDeleteLists(fadeList, 1);
    fadeList = 0;
}

void GLLayer::shutDown() {
    nextMode.reset();
    if (!curMode) return;
    curMode->stop();
    curMode.reset();
}
