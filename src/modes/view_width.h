// view_width.h: how wide the view is, read back from the projection in use:
// the tangent of half its horizontal angle. A scene point at distance d from
// the eye is on the screen while |x| stays within d times this. The vertical
// angle is always 45 degrees; the width follows the viewport's shape (0.552
// at 4:3, 0.736 at 16:9).
#pragma once

#include <GL/gl.h>

inline float viewTanHalfWidth() {
    GLfloat p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    return p[0] > 0 ? 1 / p[0] : 0;
}
