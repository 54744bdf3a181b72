/*
 * Turns closed contours into a flat list of triangles with the GLU tessellator. GLU reports
 * through the callbacks, which find their Collector through the polygon data pointer and append
 * each vertex to a local list. The caller's vector is emptied at the start and filled only after
 * the whole polygon succeeds, so a failure leaves it empty.
 */
#include "text/glyph_tessellator.h"

#include <GL/glu.h>

#include <deque>

namespace {
struct Collector {
    std::vector<GlyphPoint>* triangles;
    std::deque<GLdouble[3]> extra;  // vertices made by the combine callback; stable addresses
    bool failed = false;
};

void onBegin(GLenum, void*) {}
void onEnd(void*) {}
void onEdgeFlag(GLboolean, void*) {}  // its presence makes GLU give plain triangles
void onVertex(void* vertex, void* data) {
    auto* c = static_cast<Collector*>(data);
    auto* v = static_cast<GLdouble*>(vertex);
    c->triangles->push_back({v[0], v[1]});
}
// Called where edges cross or points coincide and GLU needs a new vertex. The pointer given back
// in `out` later reaches onVertex, so the storage must outlive the polygon; the blend weights are
// ignored because a vertex carries nothing but its position.
void onCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
    auto* c = static_cast<Collector*>(data);
    auto& v = c->extra.emplace_back();
    v[0] = coords[0];
    v[1] = coords[1];
    v[2] = coords[2];
    *out = v;
}
void onError(GLenum, void* data) { static_cast<Collector*>(data)->failed = true; }

#ifdef _WIN32
using Callback = void(CALLBACK*)();  // what the Windows GLU header takes
#else
using Callback = _GLUfuncptr;
#endif
}  // namespace

bool tessellateGlyph(const std::vector<GlyphContour>& contours, bool evenOdd, std::vector<GlyphPoint>& triangles) {
    triangles.clear();
    GLUtesselator* tess = gluNewTess();
    if (!tess) return false;
    std::vector<GlyphPoint> collected;
    Collector collector{&collected, {}};
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(onBegin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(onEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(onEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(onVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(onCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(onError));
    // Under the nonzero rule a hole must run against its outer contour; under the odd rule
    // direction does not matter.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, evenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    // The outline lies flat in z = 0, so naming the normal spares GLU from working it out and
    // fixes which winding counts as positive.
    gluTessNormal(tess, 0, 0, 1);

    std::deque<GLdouble[3]> points;  // GLU keeps pointers to these until the polygon ends
    gluTessBeginPolygon(tess, &collector);
    for (const auto& contour : contours) {
        // Fewer than three points enclose no area.
        if (contour.size() < 3) continue;
        gluTessBeginContour(tess);
        for (const auto& p : contour) {
            auto& v = points.emplace_back();
            v[0] = p.x;
            v[1] = p.y;
            v[2] = 0;
            // The first `v` is the position GLU works with, the second the pointer it hands to
            // onVertex.
            gluTessVertex(tess, v, v);
        }
        gluTessEndContour(tess);
    }
    // GLU may hold back its output until this call, so `points` and the collector must still be
    // alive here and the results are read only afterwards.
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (collector.failed || collected.size() % 3 != 0) return false;
    triangles = std::move(collected);
    return true;
}
