// Glyph outlines from FreeType, unscaled, flattened and tessellated.
#include "text/glyph_cache.h"

#include "text/glyph_tessellator.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace {
// Curves are cut into pieces this close to the true curve, in em units: a
// thousandth of an em is a fifth of a pixel on a glyph drawn 200 pixels high.
constexpr double kFlatness = 0.001;

// The state FreeType hands back to each callback through `user`. The callbacks receive only
// control and end points, so `last` supplies the start of the next segment.
struct OutlineWalk {
    double scale;  // 1 / units per em
    std::vector<GlyphContour> contours;
    GlyphPoint last;

    GlyphPoint at(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
    void add(GlyphPoint p) {
        contours.back().push_back(p);
        last = p;
    }
};

// The error of a chord shrinks with the square of the number of pieces, hence the root: a
// deviation of 0.01 em is 10 times kFlatness, root 3.16, so 4 pieces. At least 1 keeps the end
// point of a flat curve; 64 bounds the work.
int pieces(double deviation) {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(deviation / kFlatness))), 1, 64);
}

int moveTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    w->contours.emplace_back();
    w->add(w->at(to));
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    // A segment needs a contour to join. Non-zero stops FT_Outline_Decompose, and buildGlyph then
    // returns an empty shape.
    if (w->contours.empty()) return 1;
    w->add(w->at(to));
    return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    if (w->contours.empty()) return 1;
    GlyphPoint p0 = w->last, p1 = w->at(control), p2 = w->at(to);
    // A quadratic strays from its chord by at most a quarter of this second difference. For (0,0),
    // (0.05,0.1), (0.1,0) that is 0.2 / 4 = 0.05 em, giving 8 pieces.
    int n = pieces(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y) / 4);
    // Starts at 1 because p0 is already in the contour; the last step, t = 1, lands on p2.
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        w->add({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    if (w->contours.empty()) return 1;
    GlyphPoint p0 = w->last, p1 = w->at(c1), p2 = w->at(c2), p3 = w->at(to);
    double d = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                        std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    // Three quarters of the larger second difference is an upper bound on a cubic's distance from
    // its chord.
    int n = pieces(d * 3 / 4);
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        w->add({a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y});
    }
    return 0;
}

// The flat 96 bytes make a glyph without triangles count as well, so the budget also limits the
// number of entries.
std::size_t cost(const GlyphShape& shape) { return shape.triangles.size() * sizeof(float) + 96; }

void addQuad(std::vector<float>& t, float x0, float y0, float x1, float y1) {
    t.insert(t.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
}
}  // namespace

// Built once and held outside the cache, so it is never evicted and takes nothing from the budget.
const GlyphShape& boxGlyph() {
    static const GlyphShape box = [] {
        GlyphShape s;
        const float l = 0.08f, r = kBoxAdvance - 0.08f, b = 0, t = 0.72f, w = 0.06f;
        addQuad(s.triangles, l, b, r, b + w);
        addQuad(s.triangles, l, t - w, r, t);
        // The sides run only between the two bars, from 0.06 to 0.66, so no area is covered twice.
        addQuad(s.triangles, l, b + w, l + w, t - w);
        addQuad(s.triangles, r - w, b + w, r, t - w);
        s.inkLeft = l;
        s.inkRight = r;
        s.inkBottom = b;
        s.inkTop = t;
        return s;
    }();
    return box;
}

GlyphShape buildGlyph(const FontFace& face, unsigned glyph) {
    GlyphShape shape;
    // Unscaled loading gives font units for both points and metrics; face.scale turns them into
    // ems, 1024 of 2048 units becoming 0.5.
    if (FT_Load_Glyph(face.face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return shape;
    FT_GlyphSlot slot = face.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return shape;
    OutlineWalk walk{face.scale, {}, {}};
    FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    if (FT_Outline_Decompose(&slot->outline, &funcs, &walk) != 0) return shape;
    std::vector<GlyphPoint> triangles;
    bool evenOdd = (slot->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
    if (walk.contours.empty() || !tessellateGlyph(walk.contours, evenOdd, triangles)) return shape;
    shape.triangles.reserve(triangles.size() * 2);
    for (const auto& p : triangles) {
        shape.triangles.push_back(static_cast<float>(p.x));
        shape.triangles.push_back(static_cast<float>(p.y));
    }
    // Reached only with triangles in hand, so a glyph without contours, such as a space, keeps
    // zero extents.
    shape.inkLeft = static_cast<float>(slot->metrics.horiBearingX * face.scale);
    shape.inkRight = static_cast<float>((slot->metrics.horiBearingX + slot->metrics.width) * face.scale);
    shape.inkTop = static_cast<float>(slot->metrics.horiBearingY * face.scale);
    // Height is measured down from the top: with 1000 units an em, a top of 500 and a height of
    // 700 give -0.2, below the baseline.
    shape.inkBottom = static_cast<float>((slot->metrics.horiBearingY - slot->metrics.height) * face.scale);
    return shape;
}

const GlyphShape& GlyphCache::get(const FontFaces& faces, int face, unsigned glyph) {
    if (face == FontFaces::kNone || face < 0 || static_cast<std::size_t>(face) >= faces.size()) return boxGlyph();
    // Face in the high 32 bits, glyph id in the low: face 1, glyph 5 is 0x100000005.
    std::uint64_t key = (static_cast<std::uint64_t>(face) << 32) | glyph;
    if (auto found = entries.find(key); found != entries.end()) {
        // Splicing relinks the node without copying its shape, and the iterator stored in
        // `entries` stays valid.
        order.splice(order.begin(), order, found->second);
        return found->second->shape;
    }
    order.push_front({key, buildGlyph(faces[face], glyph)});
    entries.emplace(key, order.begin());
    used += cost(order.front().shape);
    ++built;
    // The glyph just made stays even when it alone is over the budget.
    while (used > kGlyphCacheBytes && order.size() > 1) {
        // The cost and key are read before pop_back destroys the entry. Shapes don't change once
        // stored, so this takes off exactly what was added.
        used -= cost(order.back().shape);
        entries.erase(order.back().key);
        order.pop_back();
    }
    return order.front().shape;
}

// Keys hold face numbers, not files, so shapes kept after FontFaces opens another font would be
// returned for the new faces.
void GlyphCache::clear() {
    order.clear();
    entries.clear();
    used = 0;
    built = 0;
}
