#include "modes/null_mode.h"

#include "core/key_table.h"
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "io/open_url.h"
#include "layer/gl_layer.h"
#include "modes/home_page.h"
#include "modes/legacy_random.h"
#include "modes/mode_drawing.h"
#include "modes/screen_edges.h"
#include "modes/view_motion.h"
#include "platform/clock.h"
#include "platform/names.h"
#include "text/clock_text.h"
#include "text/outline_font.h"
#include "text/utf8.h"

#include <cmath>

namespace {
// Palette entry 1 lifted by 0.05: the small texts, the strip and the hint.
constexpr float kAccent[3] = {0.3951f, 0.3912f, 0.4578f};
// The strip's edges above the bottom of the view and its gap to the sides,
// at 30 units, in view heights (at 4:3: y -11.5 and -12.2, x to 16.5).
constexpr float kStripTop = 0.03728f, kStripBottom = 0.00911f, kStripSideGap = 0.00276f;

std::array<float, 256> makeBellCurve() {
    std::array<float, 256> table{};
    // A bell centred on 128 with a spread of 32: about 1 in the middle and about 0.0003, exp(-8),
    // at index 0, so a spin begins and ends almost facing the viewer.
    for (int i = 0; i < 256; ++i) table[i] = static_cast<float>(0.99997377 * std::exp(-(i - 128.0) * (i - 128.0) / 2048.0));
    return table;
}
}  // namespace

const std::array<float, 256> bellCurve = makeBellCurve();

LegacyRandom& processRandom() {
    static LegacyRandom random;
    return random;
}

NULL_Mode::NULL_Mode(GLLayer& show) : Nimbra_Mode(show) {
    std::int32_t stored = 0;
    readSetting(setting::kDefaultRings, stored);
    drawbg = stored == 1;
    layer.rememberMode(kDefaultModeType);
    rgbidx = 1;
    for (auto& text : digitTexts_) {
        int r1 = processRandom().next(), r2 = processRandom().next();
        int r3 = processRandom().next(), r4 = processRandom().next();
        text = std::to_string(r3 * r4) + std::to_string(r1 * r2);
    }
    userName_ = validUtf8(platform::userName().value_or(""));
    auto host = platform::computerName();
    hasComputerName = host.has_value();
    computerName = validUtf8(host.value_or(""));
    clockText_ = timeText();
    calendarText = dateText();
}

void NULL_Mode::start() {
    enableModeState();
    createBackground(*layer.pictureLoader, backgroundTexture_, backgroundList_, layer.palette[static_cast<std::size_t>(rgbidx)]);

    // The strip along the bottom, as at 4:3 (16.5 of 16.57 across, from
    // 0.23 to 0.93 units above the bottom edge); drawStatus stretches it
    // across the viewport and sets it on its bottom edge.
    stripList = glGenLists(1);
    glNewList(stripList, GL_COMPILE);
    glColor4f(kAccent[0], kAccent[1], kAccent[2], 0.35f);
    glBegin(GL_QUADS);
    glVertex3f(1, kStripTop, 0);
    glVertex3f(-1, kStripTop, 0);
    glVertex3f(-1, kStripBottom, 0);
    glVertex3f(1, kStripBottom, 0);
    glEnd();
    glEndList();
}

void NULL_Mode::stop() {
    deleteBackground(*layer.pictureLoader, backgroundTexture_, backgroundList_);
    if (stripList) glDeleteLists(stripList, 1);
    stripList = 0;
}

float NULL_Mode::spinDegrees(float& value, float reset) {
    // Tested first to keep the index below in range: 720 gives at most 255, the table's last
    // entry, while 722 would give 256.
    if (value > 720) {
        value = reset;
        return 0;
    }
    if (value > 360) {
        // A value of 540 gives index 127, where the curve is about 0.9995, so the turn is about
        // -719.6 degrees, nearly two full turns.
        int k = static_cast<int>((value - 360) * 0.7083333f);
        return -720 * bellCurve[static_cast<std::size_t>(k)];
    }
    return 0;
}

namespace {
void turn(float degrees) {
    if (degrees != 0) glRotatef(degrees, 0, 1, 0);
}
}  // namespace

void NULL_Mode::step() {
    static constexpr float kResets[3] = {90, 45, 0};
    for (std::size_t i = 0; i < motion_.spins.size(); ++i) shownSpins[i] = spinDegrees(motion_.spins[i], kResets[i]);
    shownRings = motion_.rings;
    clockText_ = timeText();
    calendarText = dateText();
    if (helpShown) {
        // The rate the panel shows is counted over every frame, shown or not.
        shownFps = motion_.fps;
        currentSecond = static_cast<std::int32_t>(static_cast<double>(platform::tickCount()) * 0.001);
        ++motion_.frameCount;
        if (currentSecond - lastSecond > 2) {
            motion_.fps = motion_.frameCount / (currentSecond - lastSecond);
            motion_.frameCount = 0;
            lastSecond = currentSecond;
        }
    }
    const float d = frameStep(layer.display);
    for (auto& angle : motion_.spins) angle += d;
    for (auto& angle : motion_.rings) angle += d * 0.25f;
}

void NULL_Mode::draw() {
    const float s = layer.curFontScale;
    glLoadIdentity();
    drawBackgroundList(backgroundList_);
    // Texturing stays on for the texts: their glyphs carry no texture
    // coordinate, so each samples the background picture at the quad's last
    // one, and that texel tints the text. It is part of the look; turning
    // texturing off "to fix" it changes every text's colour.

    const float a = helpShown ? 0.35f : 0.75f;
    glPushMatrix();
    glTranslatef(0, 3, -30);
    turn(shownSpins[0]);
    glColor4f(1, 1, 1, a);
    glScalef(1.5f * s, 1.5f * s, 1);
    drawText(userName_, true);
    glPopMatrix();

    glPushMatrix();
    if (hasComputerName) {
        // At the bottom left of the viewport: from its left, where a centred
        // name would run off the screen.
        const std::string text = " [" + computerName + "]";
        const CornerPlace place = cornerPlace(Corner::BottomLeft, text, 0.75f * s, cornerShare(Corner::BottomLeft), viewEdges(30));
        glTranslatef(place.x, place.y, -30);
        glScalef(place.size, place.size, 0.75f * s);
        glColor4f(kAccent[0], kAccent[1], kAccent[2], 0.65f);
        drawTextLeft(text);
    }
    glPopMatrix();

    // The time, and the date under it.
    for (std::size_t line : {1, 2}) {
        glPushMatrix();
        glTranslatef(0, static_cast<float>(3 - line), -30);
        glScalef(s, s, s);
        turn(shownSpins[line]);
        glColor4f(1, 1, 1, a);
        drawText(line == 1 ? clockText_ : calendarText, true);
        glPopMatrix();
    }

    if (drawbg) drawRings(s);
}

// Five digit texts turning around the viewer, and the same five turned on
// their side into columns, at the text scale `s`.
void NULL_Mode::drawRings(float s) const {
    static constexpr float kRingY[5] = {0, 1, -2, 3, -4};
    static constexpr float kColumnY[5] = {20, 21, 18, 23, 16};
    glScalef(s, s, s);
    for (int i = 0; i < 5; ++i) {
        glPushMatrix();
        glRotatef(shownRings[i], 0, 1, 0);
        glTranslatef(0, kRingY[i], -70);
        drawTextLeft(digitTexts_[i]);
        glPopMatrix();
    }
    for (int i = 0; i < 5; ++i) {
        glPushMatrix();
        glRotatef(-270, 0, 0, 1);
        glRotatef(shownRings[i] + 180, 0, 1, 0);
        glTranslatef(0, kColumnY[i], -70);
        drawTextLeft(digitTexts_[i]);
        glPopMatrix();
    }
}

void NULL_Mode::drawStatus() {
    const ViewEdges edges = viewEdges(30);
    const float height = 2 * edges.halfHeight;
    glLoadIdentity();
    glPushMatrix();
    glTranslatef(0, -edges.halfHeight, -30);
    glScalef(edges.halfWidth - kStripSideGap * height, height, 1);
    glCallList(stripList);
    glPopMatrix();
}

void NULL_Mode::drawHint() {
    const float s = 0.75f * layer.curFontScale;
    drawCornerText(Corner::BottomRight, "f1", s, s, layer.palette[static_cast<std::size_t>(rgbidx)], 0.65f);
}

void NULL_Mode::drawHelp() {
    drawHelpPanel(0.75f * layer.curFontScale, layer.palette[static_cast<std::size_t>(rgbidx)],
                  {"r - RSS mode", "f - ****** mode", kHelpGap, "F6 - Draw Background", "F4 - visit pelk's site"},
                  layer.manyShows);

    glPushMatrix();
    glTranslatef(-4, -11.5f, -30);
    drawTextLeft(std::to_string(shownFps) + " frames per second");
    glPopMatrix();
}

void NULL_Mode::handleKeys() {
    if (layer.keys.consume(VK_F6_KEY)) {
        drawbg = !drawbg;
        writeSetting(setting::kDefaultRings, drawbg ? 1 : 0);
    } else if (layer.keys.consume(VK_F4_KEY)) {
        io::openUrl(homePageUrl());
    }
}
