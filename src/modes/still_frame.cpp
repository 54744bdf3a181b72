/*
 * Copies the viewport's pixels into a texture per view and draws them back as one quad over the
 * whole viewport. keep() files a copy under a key and the viewport rectangle it came from, and
 * holds() compares both. The two draw calls check only that the view has an entry, so callers ask
 * holds() first. forget() drops the keys but leaves textures for reuse, while release() deletes
 * them. Everything but forget() and kept() makes OpenGL calls and needs the context current.
 */
#include "modes/still_frame.h"

#include <algorithm>

namespace {
struct Viewport {
    GLint x, y, width, height;
};

Viewport currentViewport() {
    GLint v[4] = {};
    glGetIntegerv(GL_VIEWPORT, v);
    return {v[0], v[1], v[2], v[3]};
}
}  // namespace

const StillFrame::Copy* StillFrame::copyOf(int view) const {
    return view >= 0 && static_cast<std::size_t>(view) < copies.size() ? &copies[static_cast<std::size_t>(view)]
                                                                         : nullptr;
}

bool StillFrame::holds(const std::string& key, int view) const {
    const Copy* copy = copyOf(view);
    // An empty key marks a copy as void, so a frame kept under "" is never found again.
    if (!copy || copy->texture == 0 || copy->keptKey.empty() || copy->keptKey != key) return false;
    const Viewport v = currentViewport();
    return v.x == copy->x && v.y == copy->y && v.width == copy->width && v.height == copy->height;
}

void StillFrame::keep(const std::string& key, int view) {
    const Viewport v = currentViewport();
    if (v.width <= 0 || v.height <= 0 || view < 0) return;
    // Skipped views get empty entries: a first keep for view 2 makes three, and holds() refuses
    // the two without a texture. Growing may move the entries, so a pointer from copyOf() must not
    // be held across keep().
    if (static_cast<std::size_t>(view) >= copies.size()) copies.resize(static_cast<std::size_t>(view) + 1);
    Copy& copy = copies[static_cast<std::size_t>(view)];
    // The texture bound for the modes' drawing stays bound.
    glPushAttrib(GL_TEXTURE_BIT);
    // Storage is made anew only when the size changes; a viewport that merely moved reuses it.
    if (copy.texture == 0 || v.width != copy.width || v.height != copy.height) {
        if (copy.texture == 0) glGenTextures(1, &copy.texture);
        glBindTexture(GL_TEXTURE_2D, copy.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Drawn 1:1 with the nearest texel: plain clamping (OpenGL 1.1) never reaches the border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, v.width, v.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        copy.width = v.width;
        copy.height = v.height;
    }
    glBindTexture(GL_TEXTURE_2D, copy.texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, v.x, v.y, v.width, v.height);
    glPopAttrib();
    if (glGetError() != GL_NO_ERROR) {
        // The old key must go too, or holds() could accept pixels that are no longer that frame's.
        copy.keptKey.clear();  // a driver without texture sides of any size: frames are drawn as ever
        return;
    }
    copy.x = v.x;
    copy.y = v.y;
    copy.keptKey = key;
}

void StillFrame::draw(int view) const {
    const Copy* copy = copyOf(view);
    if (!copy) return;
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glDisable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    drawQuad(*copy);
    glPopAttrib();
}

void StillFrame::drawBlended(int view, float alpha, int x, int y, int width, int height) const {
    const Copy* copy = copyOf(view);
    if (!copy) return;
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    // Within the rectangle, and within the viewport's own box when there is one.
    int left = x, bottom = y, right = x + width, top = y + height;
    // glScissor replaces the box instead of narrowing it, so the overlap is worked out here: x 100
    // and width 200 against a box spanning 0 to 250 leaves 100 to 250.
    if (scissored) {
        left = std::max(left, box[0]);
        bottom = std::max(bottom, box[1]);
        right = std::min(right, box[0] + box[2]);
        top = std::min(top, box[1] + box[3]);
    }
    if (right <= left || top <= bottom) return;
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, right - left, top - bottom);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // White keeps the texture's colours and scales only its alpha; the blend function stays the
    // caller's.
    glColor4f(1, 1, 1, alpha);
    drawQuad(*copy);
    glPopAttrib();
}

void StillFrame::drawQuad(const Copy& copy) const {
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, copy.texture);
    // The attribute stack does not save matrices, so they are pushed here; the matrix mode is left
    // at GL_MODELVIEW.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Texel centres fall on pixel centres: each pixel gets its own texel back.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(0, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void StillFrame::forget() {
    for (Copy& copy : copies) copy.keptKey.clear();
}

bool StillFrame::kept() const {
    for (const Copy& copy : copies)
        if (!copy.keptKey.empty()) return true;
    return false;
}

void StillFrame::prepare() {
    keep("prepared");
    if (kept()) draw();
    // This clears every view's key, so frames kept before prepare() must be kept again.
    forget();
}

void StillFrame::release() {
    for (Copy& copy : copies)
        if (copy.texture != 0) glDeleteTextures(1, &copy.texture);
    copies.clear();
}
