// Texts as display lists, kept per string and least recently used first out.
#include "text/outline_font.h"

#include "platform/clock.h"
#include "text/font_faces.h"
#include "text/font_file.h"
#include "text/glyph_cache.h"
#include "text/text_shaper.h"

#include <algorithm>
#include <list>
#include <unordered_map>

const char* const fontFaces[2] = {"Lucida Sans Unicode", "Verdana"};

namespace {
// A frame draws a few dozen distinct texts; the clock's and the frame rate's
// change every second. Bounded by count and by the vertices they hold, and a
// text not drawn for a few seconds is let go: what stays is what is on screen.
constexpr std::size_t kMaxTexts = 512;
constexpr std::size_t kMaxTextBytes = 16u << 20;
constexpr std::uint64_t kUnusedMs = 5000;

struct TextList {
    std::string text;
    GLuint list = 0;  // 0 when the text has no outline to draw
    std::uint64_t usedAt = 0;  // platform::monotonicMs()
    TextExtent extent;
    float left = 0, right = 0, bottom = 0, top = 0;  // the drawn triangles' bounds
    std::size_t bytes = 0;
};

struct FontState {
    FontFaces faces;
    GlyphCache glyphs;
    std::list<TextList> order;  // most recently used first
    std::unordered_map<std::string_view, std::list<TextList>::iterator> texts;
    std::size_t textBytes = 0;
    std::size_t boxes = 0;
    std::size_t culled = 0;
};

FontState& state() {
    static FontState s;
    return s;
}

std::function<void(const text_testing::DrawnText&)>& drawnTextWatcher() {
    static std::function<void(const text_testing::DrawnText&)> watcher;
    return watcher;
}

void dropOldest(FontState& s, bool deleteLists) {
    TextList& oldest = s.order.back();
    if (deleteLists && oldest.list != 0) glDeleteLists(oldest.list, 1);
    s.textBytes -= oldest.bytes;
    s.texts.erase(oldest.text);
    s.order.pop_back();
}

void forgetTexts(bool deleteLists) {
    FontState& s = state();
    while (!s.order.empty()) dropOldest(s, deleteLists);
}

// The text's extent; `vertices` counts what its list will hold.
TextExtent extentOf(FontState& s, const ShapedText& shaped, std::size_t& vertices) {
    TextExtent extent{shaped.advance, shaped.measured, 0, 0};
    bool inked = false;
    vertices = 0;
    for (const PlacedGlyph& g : shaped.glyphs) {
        const GlyphShape& shape = s.glyphs.get(s.faces, g.face, g.glyph);
        vertices += shape.triangles.size() / 2;
        if (shape.inkRight <= shape.inkLeft) continue;
        extent.inkLeft = inked ? std::min(extent.inkLeft, g.x + shape.inkLeft) : g.x + shape.inkLeft;
        extent.inkRight = inked ? std::max(extent.inkRight, g.x + shape.inkRight) : g.x + shape.inkRight;
        extent.inkBottom = inked ? std::min(extent.inkBottom, g.y + shape.inkBottom) : g.y + shape.inkBottom;
        extent.inkTop = inked ? std::max(extent.inkTop, g.y + shape.inkTop) : g.y + shape.inkTop;
        inked = true;
    }
    return extent;
}

// The corners of the text's bounds in clip coordinates, where the current
// matrices put them.
struct ClipCorners {
    float at[4][4];
};
ClipCorners clipCorners(const TextList& entry) {
    float m[16], p[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    const float corners[4][2] = {{entry.left, entry.bottom}, {entry.right, entry.bottom}, {entry.right, entry.top},
                                 {entry.left, entry.top}};
    ClipCorners out;
    for (int i = 0; i < 4; ++i) {
        float eye[4];
        for (int row = 0; row < 4; ++row) eye[row] = m[row] * corners[i][0] + m[4 + row] * corners[i][1] + m[12 + row];
        for (int row = 0; row < 4; ++row)
            out.at[i][row] = p[row] * eye[0] + p[4 + row] * eye[1] + p[8 + row] * eye[2] + p[12 + row] * eye[3];
    }
    return out;
}

// Whether the text's bounds lie wholly beyond one side of the view: nothing
// of it would be drawn. The digit rings spend most of their turn behind the
// viewer; their triangles need not be sent to be clipped.
bool outsideView(const ClipCorners& corners) {
    unsigned outside = 0x3f;  // one bit a side of the view: left, right, bottom, top, near, far
    for (const auto& clip : corners.at) {
        const float w = clip[3];
        outside &= (clip[0] < -w ? 1u : 0u) | (clip[0] > w ? 2u : 0u) | (clip[1] < -w ? 4u : 0u) |
                   (clip[1] > w ? 8u : 0u) | (clip[2] < -w ? 16u : 0u) | (clip[2] > w ? 32u : 0u);
    }
    return outside != 0;
}

// The text's bounds in window pixels, for a test that watches what is drawn.
text_testing::DrawnText windowBox(const TextList& entry, const ClipCorners& corners) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    text_testing::DrawnText drawn;
    drawn.text = entry.text;
    bool first = true;
    for (const auto& clip : corners.at) {
        if (clip[3] <= 0) {
            drawn.inFront = false;
            continue;
        }
        const float x = static_cast<float>(viewport[0]) + (clip[0] / clip[3] + 1) * 0.5f * static_cast<float>(viewport[2]);
        const float y = static_cast<float>(viewport[1]) + (clip[1] / clip[3] + 1) * 0.5f * static_cast<float>(viewport[3]);
        drawn.left = first ? x : std::min(drawn.left, x);
        drawn.right = first ? x : std::max(drawn.right, x);
        drawn.bottom = first ? y : std::min(drawn.bottom, y);
        drawn.top = first ? y : std::max(drawn.top, y);
        first = false;
    }
    return drawn;
}

TextList& textList(const std::string& text) {
    FontState& s = state();
    const std::uint64_t now = platform::monotonicMs();
    if (auto found = s.texts.find(text); found != s.texts.end()) {
        s.order.splice(s.order.begin(), s.order, found->second);
        found->second->usedAt = now;
        return *found->second;
    }
    while (!s.order.empty() && now - s.order.back().usedAt > kUnusedMs) dropOldest(s, true);
    ShapedText shaped = shapeText(s.faces, text);
    for (const PlacedGlyph& g : shaped.glyphs) s.boxes += g.face == FontFaces::kNone;
    TextList entry;
    entry.text = text;
    entry.usedAt = now;
    std::size_t vertices = 0;
    entry.extent = extentOf(s, shaped, vertices);
    if (vertices > 0) entry.list = glGenLists(1);
    if (entry.list != 0) {
        glNewList(entry.list, GL_COMPILE);
        // The modes light their text; a flat glyph faces the viewer.
        glNormal3f(0, 0, 1);
        glBegin(GL_TRIANGLES);
        bool first = true;
        for (const PlacedGlyph& g : shaped.glyphs) {
            // Fetched again: with many glyphs the cache may have let an earlier one go.
            const GlyphShape& shape = s.glyphs.get(s.faces, g.face, g.glyph);
            for (std::size_t i = 0; i + 1 < shape.triangles.size(); i += 2) {
                const float x = g.x + shape.triangles[i], y = g.y + shape.triangles[i + 1];
                glVertex2f(x, y);
                entry.left = first ? x : std::min(entry.left, x);
                entry.right = first ? x : std::max(entry.right, x);
                entry.bottom = first ? y : std::min(entry.bottom, y);
                entry.top = first ? y : std::max(entry.top, y);
                first = false;
            }
        }
        glEnd();
        glEndList();
    }
    entry.bytes = vertices * 3 * sizeof(float) + text.size() + 128;
    s.order.push_front(std::move(entry));
    s.texts.emplace(s.order.front().text, s.order.begin());
    s.textBytes += s.order.front().bytes;
    while (s.order.size() > 1 && (s.order.size() > kMaxTexts || s.textBytes > kMaxTextBytes)) dropOldest(s, true);
    return s.order.front();
}
}  // namespace

void createOutlineFont() {
    FontState& s = state();
    forgetTexts(false);
    s.glyphs.clear();
    s.boxes = 0;
    s.culled = 0;
    s.faces.close();
    if (auto file = findFontFile()) s.faces.open(*file);
}

void releaseOutlineFont() { forgetTexts(true); }

void drawText(const std::string& text, bool centred) {
    if (text.empty()) return;
    const TextList& entry = textList(text);
    glTranslatef(centred ? -entry.extent.measured / 2 : -0.25f, 0, 0);
    if (entry.list != 0) {
        const ClipCorners corners = clipCorners(entry);
        if (drawnTextWatcher()) drawnTextWatcher()(windowBox(entry, corners));
        if (!outsideView(corners)) glCallList(entry.list);
        else ++state().culled;
    }
    glTranslatef(entry.extent.advance, 0, 0);
}

void drawTextLeft(const std::string& text) { drawText(text, false); }

TextExtent measureText(const std::string& text) {
    if (text.empty()) return {};
    FontState& s = state();
    if (auto found = s.texts.find(text); found != s.texts.end()) return found->second->extent;
    ShapedText shaped = shapeText(s.faces, text);
    std::size_t vertices = 0;
    return extentOf(s, shaped, vertices);
}

OutlineFontStats outlineFontStats() {
    FontState& s = state();
    return {s.faces.size(), s.glyphs.size(), s.glyphs.bytes(), s.glyphs.builds(), s.boxes, s.order.size(), s.textBytes,
            s.culled};
}

namespace text_testing {
void watchDrawnTexts(std::function<void(const DrawnText&)> watcher) { drawnTextWatcher() = std::move(watcher); }
}  // namespace text_testing
