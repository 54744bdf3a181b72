// outline_font.h: every text on screen, drawn as flat filled glyph outlines.
//
// 256 display lists, one per byte code, in em units (the font's em is 1.0), each
// ending with a move along x by the glyph's advance, so the lists of a string
// called one after another lay it out. Built once with the GL context current;
// they go with the context. Size, place, turn and colour are the caller's.
#pragma once

#include <GL/gl.h>

#include <array>
#include <string>

struct GlyphMetrics {
    float blackBoxX = 0, blackBoxY = 0;
    float glyphOriginX = 0, glyphOriginY = 0;
    float cellIncX = 0, cellIncY = 0;  // only the x advance is used
};

struct OutlineFont {
    GLuint fontBase = 0;                       // first of 256 lists
    std::array<GlyphMetrics, 256> glyphMetrics{};  // code 255 stays all zero
};

extern OutlineFont outlineFont;
extern const char* const fontFaces[2];  // asked for in this order

// Builds the lists from the font file fontconfig picks. Without any font the
// lists exist but stay empty, and text draws nothing.
void createOutlineFont();

// Draws `text` (Windows-1252 bytes) at the current model-view position, centred
// on it or starting a quarter unit left of it; leaves the matrix at the text's end.
void drawText(const std::string& text, bool centred);
void drawTextLeft(const std::string& text);
