/*
 * Opens one offscreen window for the whole test program and gives each drawing test its own GL
 * context in it, then reads the drawn pixels back for the test to judge. The window, the view and
 * the readbacks share one pair of size variables, which therefore have to be set before the window
 * opens. The same code loads fixture files as raw bytes and runs a local HTTPS server with a
 * certificate made on the spot.
 */
#include "gl_test.h"

#include "core/settings_store.h"
#include "io/http.h"
#include "platform/window.h"
#include "shell/gl_context.h"
#include "test_server.h"
#include "text/outline_font.h"

#include <chrono>
#include <thread>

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

// Stores the size first, because the window is opened later, when RUN_ALL_TESTS calls SetUp.
// GoogleTest takes ownership of the environment and deletes it.
void addOffscreenWindowEnvironment(int width, int height) {
    kTestWidth = width;
    kTestHeight = height;
    ::testing::AddGlobalTestEnvironment(new OffscreenWindow);
}

void GlTest::SetUp() {
    setSettingsDirectory(settingsDir.path());
    // The GL calls below need a current context; if none can be made, the assertion leaves SetUp
    // and GoogleTest skips the test body.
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
    // Drops the path before the fixture's TempDir member is destroyed and its folder removed.
    setSettingsDirectory("");
}

void GlTest::clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

std::vector<unsigned char> GlTest::readPixels() const {
    // Four bytes a pixel with no padding between rows, so pixel (x, y) starts at (y * width + x) *
    // 4; at 640 by 480 that is 1,228,800 bytes.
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
            // A negative edge means no lit pixel has been found yet, so the first one sets all
            // four edges. The edges are inclusive: a single lit pixel gives left equal to right.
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
    // Steps from one red byte to the next; a pixel exactly at the threshold is not counted.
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

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
TlsTestServer::TlsTestServer(const std::string& folder) {
    const std::string key = folder + "/key.pem", cert = folder + "/cert.pem";
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert +
                             "' >/dev/null 2>&1";
    // Leaves the server pointer null, which ok() reports as false.
    if (std::system(make.c_str()) != 0) return;
    server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (!server_->is_valid()) return;
    // Binding before the thread starts means the port is known by the time url() can be called.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    while (!server_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    io::testing::setTrustedCertificates(cert);
}

TlsTestServer::~TlsTestServer() {
    io::testing::setTrustedCertificates(std::nullopt);
    // Stopping makes the listening call return, which lets the join finish. After a failed setup
    // there may be no server or no thread, hence both checks.
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}
#endif
