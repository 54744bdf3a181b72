// The outline font drawn for real: measuring, centring, the matrix left at
// the text's end, holes, texts kept as lists, and no font at all.
#include "gl_test.h"
#include "text/font_file.h"
#include "text/outline_font.h"

#include <GL/glu.h>

#include <cmath>
#include <fstream>

namespace {
// Links measured text to what lands on the screen: points are projected through the current
// matrices to window pixels, and the matrix itself tells where drawing left the pen.
class OutlineFontTest : public GlTest {
protected:
    float width(const std::string& text) const { return measureText(text).advance; }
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
        // OpenGL stores matrices by column, so element 12 is the x translation. It is in eye units
        // and thus includes any scale applied before the text moved.
        return m[12];
    }
    // Starts from the identity matrix, so it must be called again before each text that should
    // appear in the same spot: drawing moves the matrix.
    void place(float size) {
        glLoadIdentity();
        glTranslatef(0, 0, -10);
        glScalef(size, size, 1);
        glColor3f(1, 1, 1);
    }
};

TEST_F(OutlineFontTest, EveryPrintableCharacterHasAGlyph) {
    for (int c = 0x21; c < 0x7F; ++c) {
        TextExtent e = measureText(std::string(1, char(c)));
        EXPECT_GT(e.advance, 0.2f) << char(c);
        EXPECT_GT(e.inkRight, e.inkLeft) << char(c);
    }
    EXPECT_GT(width(" "), 0.2f);
    EXPECT_GT(width("W"), width("i"));
    EXPECT_LT(width("AV"), width("A") + width("V")) << "kerning pulls A and V together";
}

TEST_F(OutlineFontTest, CentredTextSitsOnTheCentreByItsAdvances) {
    const std::string text = "loading...";
    place(1.5f);
    // Projected before drawing, while the matrix still stands at the centre.
    double origin = windowX(0);
    TextExtent e = measureText(text);
    double half = e.advance / 2;
    double leftInk = windowX(-half + e.inkLeft);
    double rightInk = windowX(-half + e.inkRight);
    drawText(text, true);
    Box box = litBox();
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.left, leftInk, 1.5);
    // The box's right edge is the index of the last lit column, so one is added to get that
    // column's outer side.
    EXPECT_NEAR(box.right + 1, rightInk, 1.5);
    EXPECT_NEAR(origin, kTestWidth / 2.0, 0.5);
    // The pen goes from -half to +half in text units, and the scale of 1.5 turns that into eye
    // units.
    EXPECT_NEAR(matrixX(), half * 1.5, 1e-3) << "the matrix ends at the end of the text";
}

TEST_F(OutlineFontTest, LongTextIsCentredByItsFirst251CharactersAndDrawnWhole) {
    std::string text(300, 'n');
    // The wide last letter lies beyond the 251 characters used for centring, so it must not shift
    // the start but must still count in the final pen position.
    text[299] = 'W';
    glLoadIdentity();
    drawText(text, true);
    float measured = width(text.substr(0, 251));
    EXPECT_NEAR(matrixX(), -measured / 2 + width(text), 1e-3);
    // Characters, not bytes: 251 Greek letters are 502 bytes.
    std::string greek;
    for (int i = 0; i < 300; ++i) greek += "\xCE\xB1";
    EXPECT_NEAR(measureText(greek).measured, width(greek.substr(0, 502)), 1e-3);
}

TEST_F(OutlineFontTest, AccentsAndSymbolsBeyondAsciiDraw) {
    // UTF-8 sequences of two and three bytes, and a text of three such letters.
    for (const char* text : {"\xC3\x88", "\xE2\x82\xAC", "\xE2\x80\x9C", "\xC5\x81\xC3\xB3\xC4\x91"}) {
        EXPECT_GT(width(text), 0.3f) << text;
        place(3);
        clear();
        drawText(text, true);
        EXPECT_GT(litCount(), 100) << text;
    }
}

TEST_F(OutlineFontTest, ControlCharactersDrawNothing) {
    place(3);
    drawText("\x01\x02\n\t\x7F", true);
    EXPECT_EQ(litCount(), 0);
    EXPECT_NEAR(matrixX(), 0, 1e-6);
    EXPECT_FLOAT_EQ(width("a\nb"), width("ab"));
}

TEST_F(OutlineFontTest, LeftTextStartsAQuarterUnitLeft) {
    for (const std::string text : {"f1", "a much longer line of text"}) {
        // No depth is set because only the matrix is checked here, not pixels.
        glLoadIdentity();
        drawTextLeft(text);
        EXPECT_NEAR(matrixX(), -0.25f + width(text), 1e-4) << text;
    }
    place(2);
    double expectedLeft = windowX(-0.25 + measureText("H").inkLeft);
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
        const std::string text(1, h.c);
        glTranslatef(-width(text) / 2, -0.35f, 0);
        GLdouble model[16], projection[16], wx, wy, wz;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The x is a fraction of the glyph's advance, while the y is used as it stands: for 'o'
        // the point is halfway across and 0.27 above the baseline.
        gluProject(h.x * width(text), h.y, 0, model, projection, viewport, &wx, &wy, &wz);
        // Cancels the quarter unit that drawTextLeft moves left, so the glyph's origin falls where
        // the point was projected from. It has to come after the projection.
        glTranslatef(0.25f, 0, 0);
        drawTextLeft(text);
        // Without this, a glyph that was not drawn at all would pass the dark hole check below.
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

TEST_F(OutlineFontTest, ATextIsShapedAndBuiltOnceThenDrawnFromItsList) {
    place(2);
    drawText("kept between frames", true);
    // Taken after the first drawing, so the glyphs and the text are already built; the five
    // repeats must add nothing to either count.
    OutlineFontStats first = outlineFontStats();
    for (int frame = 0; frame < 5; ++frame) {
        place(2);
        drawText("kept between frames", true);
    }
    OutlineFontStats later = outlineFontStats();
    EXPECT_EQ(later.glyphBuilds, first.glyphBuilds);
    EXPECT_EQ(later.texts, first.texts);
    EXPECT_GT(litCount(), 500);
}

// A text wholly beyond one side of the view is left out; one that reaches
// into it by a letter is drawn.
TEST_F(OutlineFontTest, OnlyTextsWhollyOutsideTheViewAreLeftOut) {
    // The view's left and right edges are 5.5 units from the centre at depth 10.
    const struct {
        // At x = -9 the text starts left of the edge at -5.5 but reaches into the view, whereas at
        // -12 it ends before it. A z of 10 is behind the viewer, and so is -70 after a half turn.
        // Turned by 20 degrees, -70 lands about 24 units to the left at depth 66, where the view
        // reaches about 36 units to each side.
        float x, z, turn;
        bool drawn;
    } cases[] = {{-2, -10, 0, true},   {-9, -10, 0, true},    {-12, -10, 0, false}, {7, -10, 0, false},
                 {0, 10, 0, false},    {0, -300, 0, false},   {0, -70, 180, false}, {0, -70, 20, true}};
    for (const auto& c : cases) {
        clear();
        glLoadIdentity();
        // Issued before the translation, so it swings the already placed text around the viewer
        // rather than turning it on the spot.
        glRotatef(c.turn, 0, 1, 0);
        glTranslatef(c.x, 0, c.z);
        glColor3f(1, 1, 1);
        // The count keeps running over the cases, so only the difference belongs to this text.
        const std::size_t before = outlineFontStats().culled;
        drawTextLeft("WWWWW");
        EXPECT_EQ(outlineFontStats().culled - before, c.drawn ? 0u : 1u) << c.x << " " << c.z << " " << c.turn;
        EXPECT_EQ(litCount() > 0, c.drawn) << c.x << " " << c.z << " " << c.turn;
    }
}

TEST_F(OutlineFontTest, NoGlyphIsBuiltBeforeItIsDrawn) {
    EXPECT_EQ(outlineFontStats().glyphBuilds, 0u) << "the font opens without building glyphs";
    place(2);
    drawText("ab", true);
    // Two different letters, hence two builds.
    EXPECT_EQ(outlineFontStats().glyphBuilds, 2u);
}

TEST_F(OutlineFontTest, WithoutAnyFontTextDrawsNothing) {
    // An optional string without a value stands for having no font file, while the plain nullopt
    // two lines down lifts the override.
    overrideFontFile(std::optional<std::string>());
    createOutlineFont();
    // Lifted before the first check, so a failing test cannot leave it behind. The font just
    // created stays in use for the rest of this test.
    overrideFontFile(std::nullopt);
    EXPECT_EQ(width("nothing to see"), 0.0f);
    place(2);
    drawText("nothing to see", true);
    EXPECT_EQ(litCount(), 0);
}

TEST_F(OutlineFontTest, AnUnreadableFontFileIsLikeNoFont) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the font code opens it.
    std::ofstream(settingsDir.file("broken.ttf")) << "not a font";
    overrideFontFile(std::optional<std::string>(settingsDir.file("broken.ttf")));
    createOutlineFont();
    overrideFontFile(std::nullopt);
    EXPECT_EQ(width("A"), 0.0f);
    place(2);
    drawText("A", true);
    EXPECT_EQ(litCount(), 0);
}
}  // namespace
