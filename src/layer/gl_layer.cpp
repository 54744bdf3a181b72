#include "layer/gl_layer.h"

#include "core/key_table.h"
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "platform/platform.h"
#include "text/outline_font.h"

namespace {
constexpr BackgroundPalette kPalette = {{{0.0f, 0.4784f, 0.7804f},
                                         {0.3451f, 0.3412f, 0.4078f},
                                         {1.0f, 0.4784f, 0.7804f},
                                         {1.0f, 0.0f, 0.0f},
                                         {0.0f, 0.6118f, 1.0f},
                                         {0.0f, 0.9f, 0.2f},
                                         {0.2f, 0.2f, 0.2f},
                                         {0.8843f, 1.0f, 0.1255f}}};
}  // namespace

GLLayer& theLayer() {
    static GLLayer layer;
    return layer;
}

std::unique_ptr<Nimbra_Mode> GLLayer::construct(ModeType type) {
    std::unique_ptr<Nimbra_Mode> mode = makeMode ? makeMode(type) : nullptr;
    if (!mode) mode = std::make_unique<Nimbra_Mode>();  // a mode that draws nothing keeps the saver alive
    return mode;
}

bool GLLayer::startUp() {
    curMode.reset();
    nextMode.reset();
    fadeActive = false;
    fadeProgress = 0;
    nextModeType = 0;

    curModeType = 0;
    readSetting(setting::kModeType, curModeType);
    if (curModeType < 0) curModeType = 0;
    if (modeOverride) curModeType = *modeOverride;
    std::int32_t percent = 100;
    readSetting(setting::kFontScale, percent);
    curFontScale = percent < 0 ? 1.0f : static_cast<float>(percent) * 0.01f;
    palette = kPalette;
    pictureLoader = std::make_unique<PictureLoader>();
    curMode = construct(curModeType == kRssModeType || curModeType == kPhotoModeType ? curModeType : kDefaultModeType);
    curMode->helpShown = false;
    return true;
}

void GLLayer::startCurrentMode() {
    if (curMode) curMode->start();
}

void GLLayer::render() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!curMode) return;
    if (!fadeActive && curMode->loading()) {
        // A mode that starts while its feeds load (the saver's first mode)
        // waits behind the black of a fade's midpoint, as a switched-to one does.
        fadeActive = true;
        fadeProgress = 1.0f;
        nextModeType = curModeType;
    }
    curMode->draw();
    // draw() may have asked for a switch; the mode stays current until the midpoint.
    curMode->drawStatus();
    curMode->drawHint();
    if (curMode->helpShown) curMode->drawHelp();
    curMode->endFrame();
    if (fadeActive) drawFade();
}

void GLLayer::drawFade() {
    glLoadIdentity();
    float t = fadeProgress;
    if (t < 1.0f) {
        glColor4f(0, 0, 0, t);
        glCallList(fadeList);
        if (t > 0.96f && nextModeType != kDefaultModeType) {
            glLoadIdentity();
            glTranslatef(0, 2, -30);
            float s = curFontScale;
            glColor4f(s, s, s, 0.75f);
            drawText("loading...", true);
            glFlush();
        }
    } else if (t <= 1.05f) {
        glColor4f(0, 0, 0, t);
        glCallList(fadeList);
        if (nextMode) {
            // The midpoint: behind a black screen the old mode goes and the new one starts.
            curMode->stop();
            curMode = std::move(nextMode);
            curMode->helpShown = false;
            curMode->start();
            curModeType = nextModeType;
        }
        if (curMode->loading()) {
            // Held at black until the new mode's feeds are in; the dots show it is alive.
            drawLoading();
            return;
        }
    } else if (t <= 2.0f) {
        glColor4f(0, 0, 0, 2.0f - t);
        glCallList(fadeList);
    } else {
        fadeActive = false;
        fadeProgress = 0;
    }
    fadeProgress += 0.01f;
}

void GLLayer::drawLoading() {
    glLoadIdentity();
    glTranslatef(0, 2, -30);
    const float s = curFontScale;
    glColor4f(s, s, s, 0.75f);
    // Dots that count up every half second on the wall clock, whatever the frame rate.
    const auto dots = static_cast<std::size_t>(platform::monotonicMs() / 500 % 4);
    drawText("loading" + std::string(dots, '.') + std::string(3 - dots, ' '), true);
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
    if (keyTable.consume(VK_NEXT_KEY)) {
        if (curFontScale > 0.5f) stepTextScale(-1);
    } else if (keyTable.consume(VK_PRIOR_KEY)) {
        if (curFontScale < 2.0f) stepTextScale(+1);
    } else if (keyTable.consume(VK_F1_KEY)) {
        curMode->toggleHelp();
    } else if (keyTable.consume('R')) {
        switchMode(kRssModeType);
    } else if (keyTable.consume('F')) {
        switchMode(kPhotoModeType);
    } else if (keyTable.consume('N')) {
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
