// mode_drawing.h: the pieces every display mode draws the same way: its GL
// state, the tinted background quad, the help panel and the feed modes'
// "nothing found" notice.
#pragma once

#include "modes/screen_edges.h"
#include "pictures/picture_loader.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

class GLLayer;

// Smoothing, perspective hint, light 0, lighting, colour material, blending,
// 2-D texturing: the state each mode sets when it starts.
void enableModeState();

// Compiles `list`: the background picture bound, 80 units away, tinted by `colour`.
void recordBackgroundQuad(GLuint list, GLuint texture, const std::array<float, 3>& colour);

// Loads the built-in background picture into `texture` and records a new `list` for it.
void createBackground(PictureLoader& loader, PictureTexture& texture, GLuint& list, const std::array<float, 3>& colour);
// Calls the background list, enlarged alike in both directions where the
// view is wider than the picture: it covers the screen unstretched, and a
// 4:3 view draws it exactly as recorded.
void drawBackgroundList(GLuint list);
// Frees both. The lists would go with the context, but a mode switched to and
// from many times should not pile them up meanwhile.
void deleteBackground(PictureLoader& loader, PictureTexture& texture, GLuint& list);

// The palette entry after `index` (of eight), saved under `setting`.
std::int32_t nextPaletteIndex(std::int32_t index, const char* setting);

// A small text in a bottom corner of the viewport (screen_edges.h): the
// status line at the left, the hint at the right, in `tint` lightened by
// 0.05. The left one may take most of the width, the hint the rest.
void drawCornerText(Corner corner, const std::string& text, float scale, float depthScale,
                    const std::array<float, 3>& tint, float alpha);
// The share of the width between the side insets each corner may take.
inline float cornerShare(Corner corner) { return corner == Corner::BottomLeft ? 0.75f : 0.2f; }

// The help's line where there are several shows (an empty line draws nothing).
inline constexpr const char* kTabLine = "Tab - keys to next monitor";

// In a mode's list of keys for the help: a little more room before the next line.
inline constexpr const char* kHelpGap = nullptr;
// A mode's help: the translucent panel in `tint` lightened by 0.05, then in
// white how to close it, "keys:", Esc and `keys` one under the other, and the
// Tab line where the show has others beside it (`manyShows`). From Esc on the
// lines stand in a frame scaled by 0.9. Panel and lines together are made
// smaller where they would pass the viewport's margins.
void drawHelpPanel(float scale, const std::array<float, 3>& tint, std::initializer_list<const char*> keys, bool manyShows);

// The two notice lines of a feed mode that found nothing, at the text scale
// `fontScale`, each made smaller where it is wider than the viewport.
void drawNotice(const char* firstLine, float fontScale);
// Counts the notice's frames down and, once they are used up, asks the show
// for the default mode exactly once.
void countDownNotice(GLLayer& show, std::int32_t& noticeFrames, bool& switchRequested);
