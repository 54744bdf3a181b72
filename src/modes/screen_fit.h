// screen_fit.h: keeping the lines of a text that is read on the screen.
//
// A text group (an article, a title card) turns about a point straight ahead
// of the viewer. Its lines are left-aligned there, mirrored for a
// right-to-left paragraph, or centred on it. Where the widest line would pass
// an edge of the screen during the reading, the group moves sideways just
// enough (all its lines together, so they stay aligned); where a line is
// wider than the screen itself, it is also made smaller just enough, about the
// point where it starts (or its centre). A group that fits is left exactly
// as it is: no shift and a scale of one.
//
// Pure arithmetic in scene units, so it is tested without OpenGL.
#pragma once

#include <vector>

// One line along the group's width, at its natural size, in scene units from
// the point the group turns about: where its outlines begin and end, and the
// point that stays put when the line is made smaller.
struct FitLine {
    float left = 0, right = 0;
    float anchor = 0;
    // A line that may be made smaller than the others on its own: a title,
    // which may be one long word, should not shrink the lines under it.
    bool alone = false;
    // Its height above the eye and how far its letters reach below and above
    // that: a turning line's near end must not come so close that it leaves
    // the screen at the top or bottom.
    float y = 0, below = 0, above = 0;
};

// Where the group is seen from: the distance from the eye to the point it
// turns about, the turns it takes while it is read (degrees about the
// vertical axis, 0 facing the viewer, positive bringing its right side
// nearer), and whether it may move sideways (centred texts stay centred).
struct FitView {
    float tanHalfWidth = 0;  // view_width.h
    float distance = 25;
    float fromDegrees = 0, toDegrees = 0;
    bool mayShift = true;
    float tanHalfHeight = 0.41421356f;  // the projection's 45 degrees
};

struct Fit {
    float shift = 0;            // scene units along x, added to the turning point
    std::vector<float> scales;  // one a line, about its anchor; 1 for a line that fits
};

// Part of the screen's half-width kept free at each side.
constexpr float kScreenMargin = 0.02f;

Fit fitLines(const std::vector<FitLine>& lines, const FitView& view);
