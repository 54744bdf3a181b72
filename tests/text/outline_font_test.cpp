// The outline font drawn for real: measuring, centring, the matrix left at
// the text's end, holes, the code page, and no font at all.
#include "font_file.h"
#include "gl_test.h"
#include "glyph_tessellator.h"
#include "outline_font.h"

#include <GL/glu.h>

#include <cmath>
#include <fstream>

namespace {
class OutlineFontTest : public GlTest {
protected:
    float advance(unsigned char code) const { return outlineFont.glyphMetrics[code].cellIncX; }
    float width(const std::string& text) const {
        float w = 0;
        for (unsigned char c : text) w += advance(c);
        return w;
    }
    // The window x of a point at (x, 0) under the current model-view matrix.
    double windowX(double x) const {
        GLdouble model[16], projection[16], wx, wy, wz;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        gluProject(x, 0, 0, model, projection, viewport, &wx, &wy, &wz);
        return wx;
    }
    float matrixX() const {
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        return m[12];
    }
    void place(float size) {
        glLoadIdentity();
        glTranslatef(0, 0, -10);
        glScalef(size, size, 1);
        glColor3f(1, 1, 1);
    }
};

TEST_F(OutlineFontTest, EveryPrintableCharacterHasAGlyph) {
    for (int c = 0x21; c < 0x7F; ++c) EXPECT_GT(advance(static_cast<unsigned char>(c)), 0.2f) << char(c);
    EXPECT_GT(advance(' '), 0.2f);
    EXPECT_GT(advance('W'), advance('i'));
}

TEST_F(OutlineFontTest, CentredTextSitsOnTheCentreByItsAdvances) {
    const std::string text = "loading...";
    place(1.5f);
    double origin = windowX(0);
    double half = width(text) / 2;
    double leftInk = windowX(-half + outlineFont.glyphMetrics['l'].glyphOriginX);
    const GlyphMetrics& dot = outlineFont.glyphMetrics['.'];
    double rightInk = windowX(half - dot.cellIncX + dot.glyphOriginX + dot.blackBoxX);
    drawText(text, true);
    Box box = litBox();
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.left, leftInk, 1.5);
    EXPECT_NEAR(box.right + 1, rightInk, 1.5);
    EXPECT_NEAR(origin, kTestWidth / 2.0, 0.5);
    EXPECT_NEAR(matrixX(), half * 1.5, 1e-3) << "the matrix ends at the end of the text";
}

TEST_F(OutlineFontTest, LongTextIsCentredByItsFirst251CharactersAndDrawnWhole) {
    std::string text(300, 'n');
    text[299] = 'W';
    glLoadIdentity();
    drawText(text, true);
    float measured = width(text.substr(0, 251));
    EXPECT_NEAR(matrixX(), -measured / 2 + width(text), 1e-3);
}

TEST_F(OutlineFontTest, HighCodesUseTheirOwnGlyphAnd255DrawsNothing) {
    glLoadIdentity();
    drawText("\xC8", true);
    EXPECT_NEAR(matrixX(), advance(0xC8) / 2, 1e-5);
    EXPECT_GT(advance(0xC8), 0.3f) << "E with grave accent";
    EXPECT_EQ(advance(0xFF), 0.0f);
    place(2);
    drawText(std::string(40, '\xFF'), true);
    EXPECT_EQ(litCount(), 0);
    EXPECT_NEAR(matrixX(), 0, 1e-6);
}

TEST_F(OutlineFontTest, BytesFollowWindows1252) {
    EXPECT_GT(advance(0x80), 0.3f) << "euro sign";
    EXPECT_GT(advance(0x93), 0.2f) << "left double quote";
    EXPECT_EQ(advance(0x81), 0.0f) << "a byte that stands for no character";
    place(3);
    drawText("\x81\x8D\x8F\x90\x9D", true);
    EXPECT_EQ(litCount(), 0);
    place(3);
    drawText("\x80", true);
    EXPECT_GT(litCount(), 100);
}

TEST_F(OutlineFontTest, LeftTextStartsAQuarterUnitLeft) {
    for (const std::string text : {"f1", "a much longer line of text"}) {
        glLoadIdentity();
        drawTextLeft(text);
        EXPECT_NEAR(matrixX(), -0.25f + width(text), 1e-4) << text;
    }
    place(2);
    double expectedLeft = windowX(-0.25 + outlineFont.glyphMetrics['H'].glyphOriginX);
    drawTextLeft("H");
    EXPECT_NEAR(litBox().left, expectedLeft, 1.5);
}

TEST_F(OutlineFontTest, HolesStayOpen) {
    // Each glyph drawn alone, large; the middle of its counter must be dark.
    struct Hole {
        char c;
        float x, y;  // em units from the glyph's origin
    };
    for (Hole h : {Hole{'o', 0.5f, 0.27f}, {'O', 0.5f, 0.36f}, {'8', 0.5f, 0.53f}, {'B', 0.3f, 0.55f}}) {
        clear();
        place(6);
        glTranslatef(-advance(h.c) / 2, -0.35f, 0);
        GLdouble model[16], projection[16], wx, wy, wz;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        gluProject(h.x * advance(h.c), h.y, 0, model, projection, viewport, &wx, &wy, &wz);
        glPushMatrix();
        glCallList(outlineFont.fontBase + static_cast<unsigned char>(h.c));
        glPopMatrix();
        EXPECT_GT(litCount(), 1000) << h.c;
        EXPECT_LT(pixel(static_cast<int>(wx), static_cast<int>(wy)).r, 20) << "hole of " << h.c;
    }
}

TEST_F(OutlineFontTest, EmptyTextDrawsNothingAndLeavesTheMatrix) {
    glLoadIdentity();
    drawText("", true);
    drawTextLeft("");
    EXPECT_EQ(matrixX(), 0.0f);
}

TEST_F(OutlineFontTest, WithoutAnyFontTheListsStayEmpty) {
    overrideFontFile(std::optional<std::string>());
    createOutlineFont();
    overrideFontFile(std::nullopt);
    for (const auto& m : outlineFont.glyphMetrics) EXPECT_EQ(m.cellIncX, 0.0f);
    place(2);
    drawText("nothing to see", true);
    EXPECT_EQ(litCount(), 0);
}

TEST_F(OutlineFontTest, AnUnreadableFontFileIsLikeNoFont) {
    std::ofstream(settingsDir.file("broken.ttf")) << "not a font";
    overrideFontFile(std::optional<std::string>(settingsDir.file("broken.ttf")));
    createOutlineFont();
    overrideFontFile(std::nullopt);
    EXPECT_EQ(outlineFont.glyphMetrics['A'].cellIncX, 0.0f);
}

TEST(GlyphTessellator, FillsASquareWithAHoleAndRefusesBadCoordinates) {
    std::vector<GlyphContour> square = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}}};
    std::vector<GlyphPoint> triangles;
    ASSERT_TRUE(tessellateGlyph(square, false, triangles));
    double area = 0;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const auto &a = triangles[i], &b = triangles[i + 1], &c = triangles[i + 2];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_NEAR(area, 0.75, 1e-9) << "the hole is left out";

    std::vector<GlyphContour> huge = {{{0, 0}, {1e200, 0}, {1, 1}}};
    EXPECT_FALSE(tessellateGlyph(huge, false, triangles));
    EXPECT_TRUE(triangles.empty());
}
}  // namespace
