#include "modes/link_code.h"

#include "io/web_address.h"
#include "modes/screen_edges.h"
#include "text/outline_font.h"

#include <GL/gl.h>
#include <qrcodegen.h>

#include <algorithm>

namespace {
// A longer address than a QR code holds at all is not handed to the encoder.
constexpr std::size_t kMostBytes = 2953;
}  // namespace

LinkCode::Layout LinkCode::layoutFor(const std::string& link, int screenHeight) {
    Layout layout;
    if (!io::isWebAddress(link)) return layout;
    layout.text = io::encodeUrl(link);
    layout.tooLong = true;
    // The largest code whose modules are still at least kLeastModulePixels.
    const int third = std::max(screenHeight, 0) / 3;
    const int mostModules = third / kLeastModulePixels - 2 * kQuietModules;
    const int maxVersion = std::min((mostModules - 17) / 4, static_cast<int>(qrcodegen_VERSION_MAX));
    if (maxVersion < qrcodegen_VERSION_MIN || layout.text.size() > kMostBytes) return layout;
    std::vector<std::uint8_t> code(qrcodegen_BUFFER_LEN_MAX), scratch(qrcodegen_BUFFER_LEN_MAX);
    // Low correction keeps the modules large; raised while the size allows.
    if (!qrcodegen_encodeText(layout.text.c_str(), scratch.data(), code.data(), qrcodegen_Ecc_LOW,
                              qrcodegen_VERSION_MIN, maxVersion, qrcodegen_Mask_AUTO, true))
        return layout;
    const int size = qrcodegen_getSize(code.data());
    layout.tooLong = false;
    layout.modules = size;
    layout.modulePixels = third / (size + 2 * kQuietModules);
    layout.dark.resize(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) layout.dark[static_cast<std::size_t>(y) * size + x] = qrcodegen_getModule(code.data(), x, y);
    return layout;
}

namespace {
// The projection stays the scene's: a small line of text at the viewport's
// top right (x 9, y 11.2 at 4:3), pulled in and made smaller where the
// screen is narrower.
void drawTooLongNotice() {
    const char* const notice = "link too long for a code";
    const ViewEdges edges = viewEdges(30);
    const TextExtent e = measureText(notice);
    const float room = 2 * (edges.halfWidth - edges.sideInset()) * 0.75f;
    const float size = 0.5f * std::min(1.0f, e.inkRight > e.inkLeft ? room / (0.5f * (e.inkRight - e.inkLeft)) : 1.0f);
    const float x = std::min(edges.halfWidth - 7.5685f, edges.halfWidth - edges.margin() - size * (e.inkRight - 0.25f));
    const float y = std::min(edges.halfHeight - 1.2264f, edges.halfHeight - edges.margin() - size * e.inkTop);
    glTranslatef(x, y, -30);
    glScalef(size, size, 1);
    glEnable(GL_BLEND);
    glColor4f(1, 1, 1, 0.85f);
    drawTextLeft(notice);
}

// The code at the top right of a `width` x `height` viewport, one unit a
// pixel, y up from its bottom.
void drawModules(const LinkCode::Layout& layout, int width, int height) {
    const int m = layout.modulePixels, side = (layout.modules + 2 * LinkCode::kQuietModules) * m;
    const int margin = std::max(4, height / 100);
    const int left = width - margin - side, top = height - margin;
    const int quiet = LinkCode::kQuietModules;
    glColor3f(1, 1, 1);
    glRecti(left, top - side, left + side, top);
    glColor3f(0, 0, 0);
    // Each row's runs of dark modules as one rectangle.
    for (int y = 0; y < layout.modules; ++y) {
        const int rowTop = top - (quiet + y) * m;
        for (int x = 0; x < layout.modules;) {
            if (!layout.dark[static_cast<std::size_t>(y) * layout.modules + x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < layout.modules && layout.dark[static_cast<std::size_t>(y) * layout.modules + end]) ++end;
            glRecti(left + (quiet + x) * m, rowTop - m, left + (quiet + end) * m, rowTop);
            x = end;
        }
    }
}
}  // namespace

void LinkCode::draw(const std::string& link) {
    if (!shown || !io::isWebAddress(link)) return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    if (link != layoutLink || height != layoutHeight) {
        layout = layoutFor(link, height);
        layoutLink = link;
        layoutHeight = height;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_SMOOTH);  // whole pixels, no soft edges
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    if (!layout.tooLong) {
        glLoadIdentity();
        glOrtho(0, width, 0, height, -1, 1);
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    if (layout.tooLong) drawTooLongNotice();
    else drawModules(layout, width, height);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}
