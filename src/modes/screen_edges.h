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

// Half the view's height 30 units from the eye (45 degrees): the scale the
// 4:3 places were given in.
inline constexpr double kHalfHeightAt30 = 12.426406871192851;
// Those places as shares of the view's height: the status line's start
// (x -16 at 4:3), the bottom texts' baseline (y -12), the tag bar's (y 11.75).
inline constexpr double kSideInsetShare = (kHalfHeightAt30 * 4 / 3 - 16) / (2 * kHalfHeightAt30);
inline constexpr double kBottomInsetShare = (kHalfHeightAt30 - 12) / (2 * kHalfHeightAt30);
inline constexpr double kTopInsetShare = (kHalfHeightAt30 - 11.75) / (2 * kHalfHeightAt30);

// The view's half extents `distance` units from the eye, read from the
// projection in use, and the lengths the placing rules use there.
struct ViewEdges {
    float halfWidth = 0, halfHeight = 0;
    // The least room left between letters and an edge: 1.25 % of the height.
    float margin() const { return 2 * halfHeight * 0.0125f; }
    // 2.29 % of the height in from a side, 1.72 % up from the bottom, 2.72 % down from the top.
    float sideInset() const { return static_cast<float>(2 * halfHeight * kSideInsetShare); }
    float bottomInset() const { return static_cast<float>(2 * halfHeight * kBottomInsetShare); }
    float topInset() const { return static_cast<float>(2 * halfHeight * kTopInsetShare); }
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
