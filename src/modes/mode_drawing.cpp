/*
 * Draws the pieces the display modes share, through fixed-function OpenGL on the current context.
 * The background goes through a display list: createBackground loads and records it,
 * drawBackgroundList replays it, deleteBackground frees list and texture. Corner texts and the
 * help panel are measured against the view's edges at the distance they are then drawn at, so
 * those two numbers must change together. Lists, counters and flags belong to the caller and are
 * updated by reference.
 */
#include "modes/mode_drawing.h"

#include "core/settings_store.h"
#include "layer/gl_layer.h"
#include "modes/line_placing.h"
#include "modes/view_width.h"
#include "text/outline_font.h"

#include <algorithm>
#include <vector>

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
    // With the vertices at z 1 this puts the quad 79 units from the eye, which kBackgroundDistance
    // must match. The list does not undo the move, so its caller has to save the matrix; the bound
    // texture and the colour stay set afterwards too.
    glTranslatef(0, 0, -80);
    glColor3f(colour[0], colour[1], colour[2]);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-45, -35, 1);
    glTexCoord2f(1, 0);
    glVertex3f(45, -35, 1);
    glTexCoord2f(1, 1);
    glVertex3f(45, 35, 1);
    glTexCoord2f(0, 1);
    glVertex3f(-45, 35, 1);
    glEnd();
    glPopAttrib();
    glEndList();
}

void createBackground(PictureLoader& loader, PictureTexture& texture, GLuint& list, const std::array<float, 3>& colour) {
    loader.loadResourceTga(106, "IDL_TGA", texture);
    list = glGenLists(1);
    recordBackgroundQuad(list, texture.textureId, colour);
}

void drawBackgroundList(GLuint list) {
    glPushMatrix();
    // Half the view's width at the quad's distance, over half the quad's width. A tangent of 0.75
    // gives 79 * 0.75 / 45, about 1.32. Only x and y grow: scaling z as well would push the quad
    // away and cancel the gain.
    const float cover = kBackgroundDistance * viewTanHalfWidth() / kBackgroundHalfWidth;
    if (cover > 1) glScalef(cover, cover, 1);
    glCallList(list);
    glPopMatrix();
}

void deleteBackground(PictureLoader& loader, PictureTexture& texture, GLuint& list) {
    loader.deleteTexture(texture);
    if (list) glDeleteLists(list, 1);
    list = 0;
}

std::int32_t nextPaletteIndex(std::int32_t index, const char* setting) {
    // Adding as unsigned keeps the largest index from overflowing and the result within 0 to 7: 7
    // wraps to 0, and so does -1.
    auto next = static_cast<std::int32_t>((static_cast<std::uint32_t>(index) + 1) % 8);
    writeSetting(setting, next);
    return next;
}

void drawCornerText(Corner corner, const std::string& text, float scale, float depthScale,
                    const std::array<float, 3>& tint, float alpha) {
    const CornerPlace place = cornerPlace(corner, text, scale, cornerShare(corner), viewEdges(30));
    glLoadIdentity();
    glTranslatef(place.x, place.y, -30);
    glScalef(place.size, place.size, depthScale);
    glColor4f(tint[0] + 0.05f, tint[1] + 0.05f, tint[2] + 0.05f, alpha);
    drawTextLeft(text);
}

namespace {
struct HelpLine {
    float x, y;
    const char* text;
};

// The lines in the panel's own units: the keys 0.75 apart, a gap 0.25 more.
std::vector<HelpLine> helpLines(std::initializer_list<const char*> keys, bool manyShows) {
    std::vector<HelpLine> lines{{-4.5f, 4, "press f1 to close this window"}, {-4.5f, 3, "keys:"}, {-4, 2.25f, "Esc - Quit"}};
    float y = 2.25f;
    for (const char* key : keys) {
        // A gap adds no line, it only lowers y: the first key after Esc (2.25) stands at 1.5, and
        // one following it behind a gap at 0.5.
        if (key == kHelpGap) {
            y -= 0.25f;
            continue;
        }
        y -= 0.75f;
        lines.push_back({-4, y, key});
    }
    // An empty line draws nothing.
    lines.push_back({-4, y - 0.75f, manyShows ? kTabLine : ""});
    return lines;
}
}  // namespace

void drawHelpPanel(float scale, const std::array<float, 3>& tint, std::initializer_list<const char*> keys, bool manyShows) {
    const std::vector<HelpLine> lines = helpLines(keys, manyShows);
    // The panel's box and its lines', in the panel's own units.
    float left = -5.2f, right = 5.2f, bottom = -5, top = 5;
    int index = 0;
    for (const HelpLine& line : lines) {
        // The first two lines are full size, the rest stand in the 0.9 frame that the drawing loop
        // below sets at the same index. Empty lines are counted before they are skipped, so both
        // loops agree.
        const float k = index++ >= 2 ? 0.9f : 1.0f;
        if (!*line.text) continue;
        const TextExtent e = measureText(line.text);
        left = std::min(left, k * (line.x - 0.25f + e.inkLeft));
        right = std::max(right, k * (line.x - 0.25f + e.inkRight));
        bottom = std::min(bottom, k * (line.y + e.inkBottom));
        top = std::max(top, k * (line.y + e.inkTop));
    }
    const float fit = fitCentred(scale * left, scale * right, scale * bottom, scale * top, viewEdges(15));
    glLoadIdentity();
    glTranslatef(0, 0, -15);
    glScalef(scale * fit, scale * fit, scale * fit);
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
    index = 0;
    for (const HelpLine& line : lines) {
        // Set once, outside the push and pop, so it lasts for the remaining lines and scales their
        // positions too: Esc at (-4, 2.25) lands at (-3.6, 2.025).
        if (index++ == 2) glScalef(0.9f, 0.9f, 0.9f);
        glPushMatrix();
        glTranslatef(line.x, line.y, 0);
        drawTextLeft(line.text);
        glPopMatrix();
    }
}

void drawNotice(const char* firstLine, float fontScale) {
    const float s = fontScale;
    const char* const secondLine = "(please make sure that you are connected to the internet)";
    // Everything is scaled, the distance too: the lines keep their size on
    // the screen, and fit it as they would at 30 units.
    // Kept off the sides by the margin of the screen's own texts.
    const ViewEdges edges = viewEdges(30);
    const float tanHalfWidth = std::max(0.0f, edges.halfWidth - edges.margin()) / 30;
    const Fit fit = fitLines({measureLine(firstLine, LineAlign::Centre, 1, true), measureLine(secondLine, LineAlign::Centre, 1, true)},
                             {tanHalfWidth, 30, 0, 0, false});
    // Multiplies onto the caller's matrix, which should be the identity, and is still in force on
    // return.
    glScalef(s, s, s);
    glPushMatrix();
    glTranslatef(0, 2, -30);
    glColor4f(1, 1, 1, 0.85f);
    drawLine(firstLine, LineAlign::Centre, 1, 1, fit.scales[0]);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0, 1, -30);
    glColor4f(1, 1, 1, 0.85f);
    drawLine(secondLine, LineAlign::Centre, 1, 1, fit.scales[1]);
    glPopMatrix();
}

void countDownNotice(GLLayer& show, std::int32_t& noticeFrames, bool& switchRequested) {
    // From 2 the count goes 1, 0, -1, and the third call asks for the switch; the flag then blocks
    // repeats while the count keeps falling.
    --noticeFrames;
    if (noticeFrames < 0 && !switchRequested) {
        show.switchMode(kDefaultModeType);
        switchRequested = true;
    }
}
