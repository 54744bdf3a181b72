// outline_font.h: every text on screen, drawn as flat filled glyph outlines.
//
// Texts are UTF-8. A text is shaped once (text_shaper.h), its glyphs' outlines
// are built on first use (glyph_cache.h), and the whole text becomes one
// display list of triangles in em units (the font's em is 1.0), kept for the
// next frames that draw the same text. Size, place, turn and colour are the
// caller's: the lists hold no colour and no texture coordinate, so text takes
// whatever the caller left current.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <functional>
#include <string>

extern const char* const fontFaces[2];  // asked for in this order

// Opens the font file fontconfig picks; builds no glyph yet. Any lists of an
// earlier context are forgotten, not deleted (that context may be gone).
// Without any font, text draws nothing and measures nothing.
void createOutlineFont();
// Deletes the text lists; the context they were made in must be current.
void releaseOutlineFont();

// Draws `text` at the current model-view position, centred on it by the
// advance of its first 251 characters or starting a quarter unit left of it;
// leaves the matrix at the text's end.
void drawText(const std::string& text, bool centred);
void drawTextLeft(const std::string& text);

struct TextExtent {
    float advance = 0;            // from the start to where the next text would start
    float measured = 0;           // the advance of the first 251 characters
    float inkLeft = 0, inkRight = 0;  // where the outlines begin and end; equal when none
    float inkBottom = 0, inkTop = 0;  // how far they reach below and above the baseline
};
TextExtent measureText(const std::string& text);

struct OutlineFontStats {
    std::size_t faces = 0;        // open font faces, fallbacks included
    std::size_t glyphs = 0;       // glyph outlines kept
    std::size_t glyphBytes = 0;
    std::size_t glyphBuilds = 0;  // outlines built since the font was created
    std::size_t boxes = 0;        // empty boxes placed for characters no font has, since created
    std::size_t texts = 0;        // text lists kept
    std::size_t textBytes = 0;
    std::size_t culled = 0;       // texts left out, wholly outside the view, since created
};
OutlineFontStats outlineFontStats();

namespace text_testing {
// A drawn text as it lands on the screen: the box, in window pixels, of its
// outlines' bounds as the matrices and the viewport in use place them,
// unclipped; `inFront` is false when a corner lies behind the eye.
struct DrawnText {
    std::string text;
    float left = 0, right = 0, bottom = 0, top = 0;
    bool inFront = true;
};
// Receives every text drawn from now on (also one wholly outside the view);
// nullptr stops it.
void watchDrawnTexts(std::function<void(const DrawnText&)> watcher);
}  // namespace text_testing
