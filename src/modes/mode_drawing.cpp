/*
 * Holds the fixed-function drawing that modes share. A mode calls enableModeState, then
 * createBackground, which loads the picture and records a display list that drawBackgroundList
 * replays until deleteBackground frees both. The corner text and the help panel reset the matrix
 * themselves, while drawNotice builds on the one it is given. All three leave the matrix changed,
 * so whatever is drawn next inherits it unless the caller resets it.
 */
#include "modes/mode_drawing.h"

#include "core/settings_store.h"
#include "layer/gl_layer.h"
#include "modes/view_width.h"
#include "text/outline_font.h"

#include <algorithm>

namespace {
// The background quad: 90 by 70 units, 79 units from the eye.
constexpr float kBackgroundHalfWidth = 45, kBackgroundDistance = 79;
}  // namespace

void enableModeState() {
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
}

void recordBackgroundQuad(GLuint list, GLuint texture, const std::array<float, 3>& colour) {
    glNewList(list, GL_COMPILE);
    // The picture is opaque and drawn first: blending it over the cleared
    // frame gives the same pixels at the cost of reading every one back.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The move is recorded without a push, so drawBackgroundList saves and restores the matrix
    // around the call. With the corners at z 1, the quad stands 79 units away.
    glTranslatef(0, 0, -80);
    glColor3f(colour[0], colour[1], colour[2]);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-45, -35, 1);
    glTexCoord2f(1, 0);
    glVertex3f(45, -35, 1);
    glTexCoord2f(1, 1);
    glVertex3f(45, 35, 1);
    // This last coordinate stays current after the list and tints texts drawn later with texturing
    // on, so the corner order matters.
    glTexCoord2f(0, 1);
    glVertex3f(-45, 35, 1);
    glEnd();
    glPopAttrib();
    glEndList();
}

void createBackground(PictureTexture& texture, GLuint& list, const std::array<float, 3>& colour) {
    theLayer().pictureLoader->loadResourceTga(106, "IDL_TGA", texture);
    list = glGenLists(1);
    recordBackgroundQuad(list, texture.textureId, colour);
}

void drawBackgroundList(GLuint list) {
    glPushMatrix();
    // With a half-width tangent of 0.7 the view reaches 55.3 units to each side, so cover is about
    // 1.23. z keeps its scale, or the quad would move away by the same factor and cover no more.
    const float cover = kBackgroundDistance * viewTanHalfWidth() / kBackgroundHalfWidth;
    if (cover > 1) glScalef(cover, cover, 1);
    glCallList(list);
    glPopMatrix();
}

void deleteBackground(PictureTexture& texture, GLuint& list) {
    theLayer().pictureLoader->deleteTexture(texture);
    if (list) glDeleteLists(list, 1);
    list = 0;
}

std::int32_t nextPaletteIndex(std::int32_t index, const char* setting) {
    // Index 7 wraps to 0, and adding as unsigned avoids signed overflow.
    auto next = static_cast<std::int32_t>((static_cast<std::uint32_t>(index) + 1) % 8);
    writeSetting(setting, next);
    return next;
}

void drawCornerText(float x, const std::string& text, float scale, float depthScale,
                    const std::array<float, 3>& tint, float alpha) {
    glLoadIdentity();
    glTranslatef(x, -12, -30);
    glScalef(scale, scale, depthScale);
    glColor4f(tint[0] + 0.05f, tint[1] + 0.05f, tint[2] + 0.05f, alpha);
    drawTextLeft(text);
}

void drawHelpPanel(float scale, const std::array<float, 3>& tint, std::initializer_list<HelpLine> lines) {
    glLoadIdentity();
    glTranslatef(0, 0, -15);
    glScalef(scale, scale, scale);
    glPushMatrix();
    glColor4f(tint[0] + 0.05f, tint[1] + 0.05f, tint[2] + 0.05f, 0.25f);
    glBegin(GL_QUADS);
    glVertex3f(5.2f, 5, 0);
    glVertex3f(-5.2f, 5, 0);
    glVertex3f(-5.2f, -5, 0);
    glVertex3f(5.2f, -5, 0);
    glEnd();
    glPopMatrix();
    glColor4f(1, 1, 1, 0.75f);
    int index = 0;
    for (const HelpLine& line : lines) {
        // Scaled once, outside the push, so it lasts for the remaining lines: a y of 2.25 lands at
        // 2.025.
        if (index++ == 2) glScalef(0.9f, 0.9f, 0.9f);
        glPushMatrix();
        glTranslatef(line.x, line.y, 0);
        drawTextLeft(line.text);
        glPopMatrix();
    }
}

void drawNotice(const char* firstLine) {
    const float s = theLayer().curFontScale;
    glScalef(s, s, s);
    glPushMatrix();
    glTranslatef(0, 2, -30);
    glColor4f(1, 1, 1, 0.85f);
    drawText(firstLine, true);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0, 1, -30);
    glColor4f(1, 1, 1, 0.85f);
    drawText("(please make sure that you are connected to the internet)", true);
    glPopMatrix();
}

void countDownNotice(std::int32_t& noticeFrames, bool& switchRequested) {
    --noticeFrames;
    // The switch comes when the count drops below zero, so a count of 1 lasts until the second
    // call.
    if (noticeFrames < 0 && !switchRequested) {
        theLayer().switchMode(kDefaultModeType);
        switchRequested = true;
    }
}
