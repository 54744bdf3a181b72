/*
 * Fills the view with one palette colour and draws the mode's title and the time over it. The
 * constructor saves the type and picks the palette entry from it; start turns on the blending that
 * the texts' alpha of 0.85 needs; draw starts each piece from a fresh identity matrix.
 */
#include "plain_mode.h"

#include "clock_text.h"
#include "gl_layer.h"
#include "outline_font.h"
#include "settings_store.h"

PlainMode::PlainMode(ModeType modeType) : type(modeType), rgbidx(modeType == kPhotoModeType ? 5 : modeType == kRssModeType ? 0 : 1) {
    writeSetting("GLLayer_curModeType", type);
}

bool PlainMode::start() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

bool PlainMode::draw() {
    GLLayer& layer = theLayer();
    const auto& colour = layer.palette[static_cast<std::size_t>(rgbidx)];
    glLoadIdentity();
    glColor3f(colour[0], colour[1], colour[2]);
    glBegin(GL_QUADS);
    glVertex3f(-45, -35, -80);
    glVertex3f(45, -35, -80);
    glVertex3f(45, 35, -80);
    glVertex3f(-45, 35, -80);
    glEnd();
    static const char* const titles[] = {"Tarvo", "RSS mode", "photo mode"};
    float s = layer.curFontScale;
    glColor4f(1, 1, 1, 0.85f);
    glLoadIdentity();
    glTranslatef(0, 2, -30);
    glScalef(1.5f * s, 1.5f * s, 1);
    // A type outside 0 to 2 shows the first title instead of reading past the array.
    drawText(titles[type >= 0 && type <= 2 ? type : 0], true);
    glLoadIdentity();
    glTranslatef(0, 0, -30);
    glScalef(s, s, s);
    drawText(timeText(), true);
    return true;
}
