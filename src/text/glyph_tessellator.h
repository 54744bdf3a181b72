// glyph_tessellator.h: a glyph's closed contours into filled triangles (GLU tessellator).
//
// The triangles are collected first and handed out only when the tessellator
// raised no error, so a glyph it rejects leaves nothing half-drawn behind.
#pragma once

#include <vector>

struct GlyphPoint {
    double x = 0, y = 0;
};
using GlyphContour = std::vector<GlyphPoint>;

// evenOdd: the outline's own fill rule (TrueType and CFF outlines use non-zero).
// On success `triangles` holds three points a triangle.
bool tessellateGlyph(const std::vector<GlyphContour>& contours, bool evenOdd, std::vector<GlyphPoint>& triangles);
