#include "shell/gl_context.h"

#include "platform/window.h"
#include "shell/show_set.h"
#include "text/outline_font.h"

#include <GL/glu.h>

bool setupContext(ShowSet& shows) {
    if (!platform::createContext()) return false;
    resizeView(320, 240);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    // The first mode starts before the fade list and the font exist: its
    // start must not draw text.
    shows.startModes();
    shows.createContextObjects();
    createOutlineFont();
    return true;
}

void setView(int x, int y, int width, int height) {
    if (width <= 0) width = 1;
    if (height <= 0) height = 1;
    glViewport(x, y, width, height);
    // A clear is the viewport's alone: the monitors' viewports share a window on Windows.
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // At 4:3 the quotient is exactly the 4.0 / 3.0 the scene was made for.
    gluPerspective(45.0, static_cast<double>(width) / height, 0.01, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void releaseContext(ShowSet& shows) {
    shows.shutDown();
    shows.releaseContextObjects();
    releaseOutlineFont();
    platform::destroyContext();
}
