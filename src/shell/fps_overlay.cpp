/*
 * Counts calls to draw, turns the count into a rounded rate once a second or more has passed, and
 * draws the latest rate on every call.
 */
#include "shell/fps_overlay.h"

#include "platform/clock.h"
#include "text/outline_font.h"

#include <GL/gl.h>

#include <cstdio>

void FpsOverlay::draw() {
    std::int64_t now = platform::monotonicMs();
    if (secondStart < 0) secondStart = now;
    ++frames;
    if (now - secondStart >= 1000) {
        // Divides by the time really passed: 61 frames in 1016 ms give 60.
        rate = static_cast<int>(frames * 1000.0 / (now - secondStart) + 0.5);
        frames = 0;
        secondStart = now;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d fps", rate);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(-16, 11.3f, -30);
    glScalef(0.6f, 0.6f, 0.6f);
    glColor4f(1, 1, 0.6f, 0.9f);
    drawTextLeft(text);
    glPopMatrix();
    glPopAttrib();
}
