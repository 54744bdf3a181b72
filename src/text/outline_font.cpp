// Glyph outlines from FreeType, unscaled, flattened and tessellated into lists.
#include "outline_font.h"

#include "code_page.h"
#include "font_file.h"
#include "glyph_tessellator.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

OutlineFont outlineFont;
const char* const fontFaces[2] = {"Lucida Sans Unicode", "Verdana"};

namespace {
// Curves are cut into pieces this close to the true curve, in em units: a
// thousandth of an em is a fifth of a pixel on a glyph drawn 200 pixels high.
constexpr double kFlatness = 0.001;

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
    w->add(w->at(to));
    return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    GlyphPoint p0 = w->last, p1 = w->at(control), p2 = w->at(to);
    int n = pieces(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y) / 4);
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        w->add({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    GlyphPoint p0 = w->last, p1 = w->at(c1), p2 = w->at(c2), p3 = w->at(to);
    double d = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                        std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    int n = pieces(d * 3 / 4);
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        w->add({a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y});
    }
    return 0;
}

// Compiles list `code` from the face; on any failure the list stays empty and
// the glyph measures nothing.
void compileGlyph(FT_Face face, int code) {
    GLuint list = outlineFont.fontBase + static_cast<GLuint>(code);
    GlyphMetrics& metrics = outlineFont.glyphMetrics[static_cast<std::size_t>(code)];
    metrics = GlyphMetrics{};
    glNewList(list, GL_COMPILE);
    glEndList();
    char32_t character = cp1252ToUnicode(static_cast<unsigned char>(code));
    FT_UInt index = (character != 0 || code == 0) ? FT_Get_Char_Index(face, character) : 0;
    if (index == 0) return;  // no character for this byte, or none in the font
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    OutlineWalk walk{1.0 / face->units_per_EM, {}, {}};
    FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    if (FT_Outline_Decompose(&slot->outline, &funcs, &walk) != 0) return;
    std::vector<GlyphPoint> triangles;
    bool evenOdd = (slot->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
    if (!walk.contours.empty() && !tessellateGlyph(walk.contours, evenOdd, triangles)) return;

    float advance = static_cast<float>(slot->advance.x * walk.scale);
    metrics.cellIncX = advance;
    metrics.blackBoxX = static_cast<float>(slot->metrics.width * walk.scale);
    metrics.blackBoxY = static_cast<float>(slot->metrics.height * walk.scale);
    metrics.glyphOriginX = static_cast<float>(slot->metrics.horiBearingX * walk.scale);
    metrics.glyphOriginY = static_cast<float>(slot->metrics.horiBearingY * walk.scale);

    glNewList(list, GL_COMPILE);
    // The modes light their text; a flat glyph faces the viewer.
    glNormal3f(0, 0, 1);
    if (!triangles.empty()) {
        glBegin(GL_TRIANGLES);
        for (const auto& p : triangles) glVertex2d(p.x, p.y);
        glEnd();
    }
    glTranslatef(advance, 0, 0);
    glEndList();
}
}  // namespace

void createOutlineFont() {
    outlineFont.fontBase = glGenLists(256);
    outlineFont.glyphMetrics.fill(GlyphMetrics{});
    if (outlineFont.fontBase == 0) return;
    for (GLuint c = 0; c < 256; ++c) {
        glNewList(outlineFont.fontBase + c, GL_COMPILE);
        glEndList();
    }
    auto file = findFontFile();
    if (!file) return;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file->c_str(), 0, &face) == 0) {
        if (face->units_per_EM > 0 && FT_IS_SCALABLE(face)) {
            FT_Select_Charmap(face, FT_ENCODING_UNICODE);
            for (int code = 0; code < 255; ++code) compileGlyph(face, code);  // 255 keeps an empty list
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

void drawText(const std::string& text, bool centred) {
    if (text.empty()) return;
    float width = 0;
    std::size_t measured = std::min<std::size_t>(text.size(), 251);
    for (std::size_t i = 0; i < measured; ++i) width += outlineFont.glyphMetrics[static_cast<unsigned char>(text[i])].cellIncX;
    glTranslatef(centred ? -width / 2 : -0.25f, 0, 0);
    glPushAttrib(GL_LIST_BIT);
    glListBase(outlineFont.fontBase);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
}

void drawTextLeft(const std::string& text) { drawText(text, false); }
