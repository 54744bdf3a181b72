/*
 * Turns the projection in use and the measured ink of a text into a pen position and size near the
 * viewport's edges. viewEdges gives the half extents at a depth, and the placing functions work
 * from those alone. Each first shrinks what is too wide, then places it using the reduced size.
 */
#include "modes/screen_edges.h"

#include "modes/view_width.h"
#include "text/outline_font.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {
// drawTextLeft starts a quarter em left of its place.
constexpr float kPenLead = 0.25f;
// A hint at the right stands as far in as the status line's letters at the left.
constexpr float kRightInkInset = 0.0173f;

// For a symmetric perspective p[5] is the cotangent of half the view angle: 2.414 at 45 degrees
// gives 0.414, or 12.43 at 30 units. Needs a current context; a p[5] of zero or less gives 0.
float tanHalfHeight() {
    GLfloat p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    return p[5] > 0 ? 1 / p[5] : 0;
}

// The factor that brings a width into its room.
float shrinkTo(float width, float room) { return width > room && width > 0 ? std::max(0.0f, room) / width : 1.0f; }
}  // namespace

ViewEdges viewEdges(float distance) { return {distance * viewTanHalfWidth(), distance * tanHalfHeight()}; }

CornerPlace cornerPlace(Corner corner, const std::string& text, float size, float share, const ViewEdges& edges) {
    const TextExtent e = measureText(text);
    const float room = share * 2 * (edges.halfWidth - edges.sideInset());
    // With room for 20 units, a text 25 wide is drawn at 0.8 of its size.
    const float s = size * shrinkTo(size * (e.inkRight - e.inkLeft), room);
    CornerPlace place;
    place.size = s;
    const float inkLeft = s * (e.inkLeft - kPenLead), inkRight = s * (e.inkRight - kPenLead);
    if (corner == Corner::BottomLeft) {
        // The larger x wins: the usual inset, or further in where the ink would cross the margin.
        place.x = std::max(-edges.halfWidth + edges.sideInset(), -edges.halfWidth + edges.margin() - inkLeft);
    } else {
        const float inset = std::max(edges.margin(), 2 * edges.halfHeight * kRightInkInset);
        place.x = edges.halfWidth - inset - inkRight;
    }
    place.y = std::max(-edges.halfHeight + edges.bottomInset(), -edges.halfHeight + edges.margin() - s * e.inkBottom);
    return place;
}

CornerPlace topLeftPlace(const std::string& wholeLine, float size, const ViewEdges& edges) {
    // Measured as a whole, so the parts share one size.
    const TextExtent e = measureText(wholeLine);
    const float room = 2 * (edges.halfWidth - edges.sideInset());
    const float s = size * shrinkTo(size * (e.inkRight - e.inkLeft), room);
    CornerPlace place;
    place.size = s;
    place.x = std::max(-edges.halfWidth + edges.sideInset(), -edges.halfWidth + edges.margin() - s * (e.inkLeft - kPenLead));
    // Today's baseline at 4:3 (11.75 of 12.43), lowered where the letters would reach the margin.
    place.y = std::min(edges.halfHeight - edges.topInset(), edges.halfHeight - edges.margin() - s * e.inkTop);
    return place;
}

float fitCentred(float left, float right, float bottom, float top, const ViewEdges& edges) {
    // The box shrinks about its centre, so the further side decides: from -10 to 15 counts as 15.
    const float across = std::max(std::abs(left), std::abs(right)), down = std::max(std::abs(bottom), std::abs(top));
    const float k = std::min(shrinkTo(across, edges.halfWidth - edges.margin()), shrinkTo(down, edges.halfHeight - edges.margin()));
    return std::min(1.0f, k);
}
