// mode_drawing.h: the pieces every display mode draws the same way: its GL
// state, the tinted background quad, the help panel and the feed modes'
// "nothing found" notice.
#pragma once

#include "pictures/picture_loader.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

// Smoothing, perspective hint, light 0, lighting, colour material, blending,
// 2-D texturing: the state each mode sets when it starts.
void enableModeState();

// Compiles `list`: the background picture bound, 80 units away, tinted by `colour`.
void recordBackgroundQuad(GLuint list, GLuint texture, const std::array<float, 3>& colour);

// Loads the built-in background picture into `texture` and records a new `list` for it.
void createBackground(PictureTexture& texture, GLuint& list, const std::array<float, 3>& colour);
// Calls the background list, enlarged alike in both directions where the
// view is wider than the picture: it covers the screen unstretched, and a
// 4:3 view draws it exactly as recorded.
void drawBackgroundList(GLuint list);
// Frees both. The lists would go with the context, but a mode switched to and
// from many times should not pile them up meanwhile.
void deleteBackground(PictureTexture& texture, GLuint& list);

// The palette entry after `index` (of eight), saved under `setting`.
std::int32_t nextPaletteIndex(std::int32_t index, const char* setting);

// A small text at the bottom corner (x -16: the status line, x 16: the hint),
// in `tint` lightened by 0.05.
void drawCornerText(float x, const std::string& text, float scale, float depthScale,
                    const std::array<float, 3>& tint, float alpha);

struct HelpLine {
    float x, y;
    const char* text;
};
// The translucent panel in `tint` lightened by 0.05, then the lines in white;
// from the third line on they stand in a frame scaled by 0.9.
void drawHelpPanel(float scale, const std::array<float, 3>& tint, std::initializer_list<HelpLine> lines);

// The two notice lines of a feed mode that found nothing.
void drawNotice(const char* firstLine);
// Counts the notice's frames down and, once they are used up, asks the layer
// for the default mode exactly once.
void countDownNotice(std::int32_t& noticeFrames, bool& switchRequested);
