// The viewport and projection a window's size gives, drawn for real in the
// shell's test program (its window is 1920x1080).
#include "shell/gl_context.h"
#include "gl_test.h"

#include <gtest/gtest.h>

#include <GL/glu.h>

#include <cmath>
#include <utility>

namespace {
// The projection: the viewport's own shape at 45 degrees vertically, and no
// division by a zero side.
class ProjectionTest : public GlTest {
protected:
    // The pixel box of a unit square drawn at the centre, 10 units away.
    Box unitSquare() {
        clear();
        glLoadIdentity();
        glTranslatef(0, 0, -10);
        glColor3f(1, 1, 1);
        glBegin(GL_QUADS);
        glVertex3f(-0.5f, -0.5f, 0);
        glVertex3f(0.5f, -0.5f, 0);
        glVertex3f(0.5f, 0.5f, 0);
        glVertex3f(-0.5f, 0.5f, 0);
        glEnd();
        return litBox();
    }
};

TEST_F(ProjectionTest, ZeroSidesGiveAViewportOfOne) {
    struct Case {
        int width, height, viewWidth, viewHeight;
    };
    for (Case c : {Case{800, 0, 800, 1}, {0, 600, 1, 600}, {0, 0, 1, 1}}) {
        resizeView(c.width, c.height);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.viewWidth);
        EXPECT_EQ(viewport[3], c.viewHeight);
        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        for (float v : projection) EXPECT_TRUE(std::isfinite(v)) << c.width << "x" << c.height;
    }
}

// On a wide screen the scene is no longer stretched: a square stays square,
// as tall as it is at 4:3.
TEST_F(ProjectionTest, WideWindowShowsASquareAsASquare) {
    ASSERT_EQ(kTestWidth, 1920);
    resizeView(1920, 1080);
    Box box = unitSquare();
    ASSERT_FALSE(box.empty());
    double across = box.right - box.left + 1, down = box.top - box.bottom + 1;
    EXPECT_NEAR(across / down, 1.0, 0.01);
    EXPECT_NEAR(down, 1080 / (2 * 10 * std::tan(22.5 * M_PI / 180)), 2) << "45 degrees from top to bottom";
    EXPECT_NEAR((box.left + box.right) / 2.0, 959.5, 1.0);
    EXPECT_NEAR((box.bottom + box.top) / 2.0, 539.5, 1.0);
}

// A 4:3 viewport keeps the very matrix the modes were laid out for.
TEST_F(ProjectionTest, FourThirdsIsTheProjectionOfOld) {
    for (auto [width, height] : {std::pair{1024, 768}, {800, 600}, {640, 480}}) {
        resizeView(width, height);
        GLfloat projection[16], expected[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, 4.0 / 3.0, 0.01, 200.0);
        glGetFloatv(GL_PROJECTION_MATRIX, expected);
        glMatrixMode(GL_MODELVIEW);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(projection[i], expected[i]) << width << "x" << height << " [" << i << "]";
    }
}
}  // namespace
