// text_shaper.h: a UTF-8 string laid out as positioned glyphs, left to right.
//
// Each run of one direction, face and script is shaped by HarfBuzz (kerning,
// ligatures, Arabic joining, Indic clusters); FriBidi finds the directions
// (the paragraph's own from its first strong character) and the runs are put
// in visual order, so a Hebrew title reads right to left inside a line that
// is drawn from its left end. Control characters draw nothing, as they never
// have. Only the first kMaxShapedCharacters are laid out: a longer text runs
// off the screen long before.
#pragma once

#include "text/font_faces.h"

#include <string_view>
#include <vector>

struct PlacedGlyph {
    int face;        // FontFaces::kNone: the empty box
    unsigned glyph;
    float x, y;      // em units from the text's start
};

struct ShapedText {
    std::vector<PlacedGlyph> glyphs;
    float advance = 0;   // where the next text would start
    float measured = 0;  // the advance of the first kMeasuredCharacters characters
};

constexpr std::size_t kMaxShapedCharacters = 1024;
constexpr std::size_t kMeasuredCharacters = 251;

ShapedText shapeText(FontFaces& faces, std::string_view utf8);
