// glyph_cache.h: a glyph's filled outline, built on first use and kept.
//
// Keyed by face and glyph id. Triangles are kept in memory (in em units of
// the glyph's own face) so that a shaped string can be put together from
// them; the cache keeps at most kGlyphCacheBytes of them and forgets the
// least recently used glyph first, so a feed of thousands of distinct
// characters costs a rebuild now and then, never unbounded memory.
#pragma once

#include "text/font_faces.h"

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

struct GlyphShape {
    std::vector<float> triangles;  // x, y pairs, three points a triangle
    float inkLeft = 0, inkRight = 0;  // the outline's extent along x; equal when it has none
    float inkBottom = 0, inkTop = 0;  // and along y, from the baseline
};

// The empty box drawn for a character no installed font has as an outline.
constexpr float kBoxAdvance = 0.6f;
const GlyphShape& boxGlyph();

// The outline of `glyph` in `face` as triangles; an empty shape when FreeType
// or the tessellator rejects it.
GlyphShape buildGlyph(const FontFace& face, unsigned glyph);

constexpr std::size_t kGlyphCacheBytes = 16u << 20;

class GlyphCache {
public:
    // The glyph's shape; FontFaces::kNone gives the box. The reference is good
    // until the next call.
    const GlyphShape& get(const FontFaces& faces, int face, unsigned glyph);
    void clear();
    std::size_t bytes() const { return used; }
    std::size_t size() const { return entries.size(); }
    std::size_t builds() const { return built; }

private:
    struct Entry {
        std::uint64_t key;
        GlyphShape shape;
    };
    std::list<Entry> order;  // most recently used first
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> entries;
    std::size_t used = 0;
    std::size_t built = 0;
};
