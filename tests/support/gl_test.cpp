#include "gl_test.h"

#include "gl_context.h"
#include "outline_font.h"
#include "platform.h"
#include "settings_store.h"

#include <cstdlib>

int kTestWidth = 640;
int kTestHeight = 480;

namespace {
class OffscreenWindow : public ::testing::Environment {
public:
    void SetUp() override {
        platform::WindowRequest request;
        request.kind = platform::WindowKind::Offscreen;
        request.width = kTestWidth;
        request.height = kTestHeight;
        std::string why;
        ASSERT_TRUE(platform::openWindow(request, why)) << why;
    }
    void TearDown() override { platform::closeWindow(); }
};
}  // namespace

void addOffscreenWindowEnvironment(int width, int height) {
    kTestWidth = width;
    kTestHeight = height;
    ::testing::AddGlobalTestEnvironment(new OffscreenWindow);
}

void GlTest::SetUp() {
    setSettingsDirectory(settingsDir.path());
    ASSERT_TRUE(platform::createContext());
    resizeView(kTestWidth, kTestHeight);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    createOutlineFont();
    clear();
}

void GlTest::TearDown() {
    platform::destroyContext();
    setSettingsDirectory("");
}

void GlTest::clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

std::vector<unsigned char> GlTest::readPixels() const {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kTestWidth) * kTestHeight * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kTestWidth, kTestHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

GlTest::Rgba GlTest::pixel(int x, int y) const {
    unsigned char p[4] = {};
    glFinish();
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

GlTest::Box GlTest::litBox(int threshold) const {
    auto pixels = readPixels();
    Box box;
    for (int y = 0; y < kTestHeight; ++y)
        for (int x = 0; x < kTestWidth; ++x) {
            if (pixels[(static_cast<std::size_t>(y) * kTestWidth + x) * 4] <= threshold) continue;
            if (box.left < 0 || x < box.left) box.left = x;
            if (x > box.right) box.right = x;
            if (box.bottom < 0 || y < box.bottom) box.bottom = y;
            if (y > box.top) box.top = y;
        }
    return box;
}

int GlTest::litCount(int threshold) const {
    auto pixels = readPixels();
    int count = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) count += pixels[i] > threshold;
    return count;
}

#include <fstream>
#include <sstream>

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TARVO_TEST_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
