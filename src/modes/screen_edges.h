// screen_edges.h: where the screen's own texts stand (the status line, the
// hint, the default mode's strip and the computer's name, the photo mode's tag
// bar and arrow marks, the help panel). They belong to the viewport, not to
// the scene: each is placed against the viewport's edges, at the depth it is
// drawn at, with a margin that is a share of the viewport's height, so they
// stay on the screen at any shape from 9:16 to 32:9. At 4:3 the insets are the
// places the scene had them at; a text whose letters would come nearer an
// edge than the margin is moved in, and one too wide for its room is made
// smaller.
#pragma once

#include <string>

// The view's half extents `distance` units from the eye, read from the
// projection in use, and the lengths the placing rules use there.
struct ViewEdges {
    float halfWidth = 0, halfHeight = 0;
    // The least room left between letters and an edge: 1.25 % of the height.
    float margin() const { return 2 * halfHeight * 0.0125f; }
    // The status line's start at 4:3 (x -16 at 30 units): 2.29 % of the height in.
    float sideInset() const { return 2 * halfHeight * 0.02288f; }
    // The bottom texts' baseline at 4:3 (y -12 at 30 units): 1.72 % of the height up.
    float bottomInset() const { return 2 * halfHeight * 0.01716f; }
};
ViewEdges viewEdges(float distance);

enum class Corner { BottomLeft, BottomRight };

// Where a text drawn with drawTextLeft at `size` scene units to the em stands
// in a bottom corner: the pen's place (x, baseline y) and the size it is drawn
// at, no larger than `size`, so that it fits within `share` of the width
// between the side insets.
struct CornerPlace {
    float x = 0, y = 0, size = 0;
};
CornerPlace cornerPlace(Corner corner, const std::string& text, float size, float share, const ViewEdges& edges);

// Where a line of texts drawn one after another with drawTextLeft (the tag
// bar) starts at the top left, and the size it is drawn at.
CornerPlace topLeftPlace(const std::string& wholeLine, float size, const ViewEdges& edges);

// A group centred on the line of sight at `distance` (the help panel): the
// factor, at most 1, that keeps its box (in scene units, about its centre)
// within the margins.
float fitCentred(float left, float right, float bottom, float top, const ViewEdges& edges);
