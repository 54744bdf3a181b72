// line_placing.h: the three ways the views place a line of text that is read,
// measured for screen_fit.h and drawn at the scale the fit gives it:
//   Start     from a point: the text starts a quarter em left of it;
//   Mirrored  the mirror image of Start, for a right-to-left paragraph: the
//             text ends a quarter em right of the point and runs leftwards;
//   Centre    centred on the point.
#pragma once

#include "modes/screen_fit.h"

#include <string>

enum class LineAlign { Start, Mirrored, Centre };

inline LineAlign startOf(bool rightToLeft) { return rightToLeft ? LineAlign::Mirrored : LineAlign::Start; }

// The line drawn at `size` scene units to the em, in scene units from its point.
FitLine measureLine(const std::string& text, LineAlign align, float size, bool alone = false);

// The point that stays put when the line is made smaller.
float lineAnchor(LineAlign align, float size);

// From the current matrix, standing at the line's point: scales by `size`
// (and `depthScale` along z), made `fit` times smaller about the line's
// anchor, and draws the line. The matrix is left at the text's end. A fit of
// 1 draws exactly as an unfitted line always has.
void drawLine(const std::string& text, LineAlign align, float size, float depthScale, float fit);

// Where the pen starts, in em units from the line's point.
float penStart(const std::string& text, LineAlign align);
