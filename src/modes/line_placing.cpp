/*
 * Works out where a line of text starts and which point holds still when it shrinks. measureLine
 * turns that into extents for the fit and drawLine applies the resulting scale, so an alignment
 * has to be changed in both.
 */
#include "modes/line_placing.h"

#include "text/outline_font.h"

#include <GL/gl.h>

float penStart(const std::string& text, LineAlign align) {
    switch (align) {
    case LineAlign::Start: return -0.25f;
    case LineAlign::Mirrored: return 0.25f - measureText(text).advance;
    case LineAlign::Centre: return -measureText(text).measured / 2;
    }
    return 0;
}

float lineAnchor(LineAlign align, float size) {
    switch (align) {
    case LineAlign::Start: return -0.25f * size;
    case LineAlign::Mirrored: return 0.25f * size;
    case LineAlign::Centre: return 0;
    }
    return 0;
}

FitLine measureLine(const std::string& text, LineAlign align, float size, bool alone) {
    const TextExtent extent = measureText(text);
    const float start = penStart(text, align);
    // Letters of any script reach a little below the baseline and about an em above it.
    constexpr float kBelow = 0.35f, kAbove = 1.1f;
    return {size * (start + extent.inkLeft), size * (start + extent.inkRight), lineAnchor(align, size), alone, 0,
            size * kBelow, size * kAbove};
}

void drawLine(const std::string& text, LineAlign align, float size, float depthScale, float fit) {
    // Shrinking pulls the line towards its point, and this shift puts the anchor back. For Start
    // at size 2 and fit 0.5, the shift of -0.25 plus the new start of -0.25 gives the old -0.5.
    if (fit != 1) glTranslatef(lineAnchor(align, size) * (1 - fit), 0, 0);
    glScalef(size * fit, size * fit, depthScale);
    switch (align) {
    case LineAlign::Start: drawTextLeft(text); break;
    case LineAlign::Mirrored:
        // drawTextLeft starts a quarter em left of where it stands.
        glTranslatef(penStart(text, align) + 0.25f, 0, 0);
        drawTextLeft(text);
        break;
    case LineAlign::Centre: drawText(text, true); break;
    }
}
