// Frames that must look exactly as they always have: at 1024x768, a 4:3
// screen, the projection is the one the modes were laid out for, and text
// that lies on the screen in its reading pose is not moved. Each frame is
// compared, byte for byte, with the one the saver drew before the projection
// took the screen's shape and before lines were kept on the screen, but for
// the bottom corners: the hint "f1" and the computer's name ran off the
// screen there, and now stand within its edges. The frames are kept as
// 64-bit hashes of their pixels. With TARVO_SNAPSHOT_DIR
// set, a frame that differs is written there as a PNG.
//
// The hashes hold for the Mesa and the fonts of the project's machines; a new
// Mesa or font package changes every one of them, and they are made again
// with TARVO_PRINT_FRAME_HASHES=1 from a build that is known to draw right.
#include "content/feed_store.h"
#include "core/display_info.h"
#include "core/settings_store.h"
#include "gl_test.h"
#include "io/png_write.h"
#include "layer/gl_layer.h"
#include "modes/rss_mode.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "shell/show_set.h"
#include "start_saver.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace {
constexpr int kWidth = 1024, kHeight = 768;

std::uint64_t frameHash(const std::vector<unsigned char>& pixels) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char byte : pixels) h = (h ^ byte) * 1099511628211ull;
    return h;
}

class UnchangedFramesTest : public GlTest {
protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "the hashes are of the pixels drawn with the Linux machines' fonts";
#endif
        GlTest::SetUp();
        shows.first().display = DisplayInfo{};
        shows.first().display.refreshRate = 60;
        platform::testing::setLocalTime(platform::LocalTime{2026, 12, 15, 10, 30, 15});
        platform::testing::setUserName(std::optional<std::string>("alice"));
        platform::testing::setComputerName(std::optional<std::string>("WORKSTATION"));
    }
    void TearDown() override {
        shows.first().shutDown();
        platform::testing::setLocalTime(std::nullopt);
        platform::testing::setUserName(std::nullopt);
        platform::testing::setComputerName(std::nullopt);
        GlTest::TearDown();
    }
    std::vector<unsigned char> frame() const {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    void expectFrame(const std::string& name, std::uint64_t expected) {
        const auto pixels = frame();
        const std::uint64_t got = frameHash(pixels);
        if (std::getenv("TARVO_PRINT_FRAME_HASHES"))
            std::printf("{\"%s\", 0x%016" PRIx64 "ull},\n", name.c_str(), got);
        EXPECT_EQ(got, expected) << name;
        if (got != expected)
            if (const char* dir = std::getenv("TARVO_SNAPSHOT_DIR"))
                io::writePng(std::string(dir) + "/" + name + ".png", kWidth, kHeight, pixels);
    }
    TempDir here;
    ShowSet shows;
};

struct Shot {
    const char* name;
    std::function<bool(const RSS_Mode&)> when;  // the first frame at which this holds
    std::uint64_t hash;
};

struct RssCase {
    const char* name;
    int fontPercent;
    bool panel;
    const char *title, *description;
    std::vector<Shot> shots;
};

bool articleAt(const RSS_Mode& m, float angle) {
    const RssArticleView::Motion& v = m.articleView().motion();
    return v.articleActive && v.articlePose.angle >= angle;
}
bool introAt(const RSS_Mode& m, float z) {
    const RssArticleView::Motion& v = m.articleView().motion();
    return v.introActive && v.introPose.z >= z;
}
bool blockAt(const RSS_Mode& m, float z) {
    const RssArticleView::Motion& v = m.articleView().motion();
    return v.blockActive && v.blockPose.z <= z;
}

TEST_F(UnchangedFramesTest, ShortArticlesAt1024x768) {
    const RssCase cases[] = {
        {"title-only", 100, false, "Snow on Sunday", "",
         {{"intro", [](const RSS_Mode& m) { return introAt(m, -32); }, 0x279d31b6119e3a7dull},
          {"reading-365", [](const RSS_Mode& m) { return articleAt(m, 365); }, 0x003ce8a9a6ecba14ull},
          {"reading-395", [](const RSS_Mode& m) { return articleAt(m, 395); }, 0x7c3cf81c5d16c53bull}}},
        {"small-text-with-panel", 50, true, "Caf\xC3\xA9 opens on the corner", "The new caf\xC3\xA9 serves coffee &amp; cake.",
         {{"block", [](const RSS_Mode& m) { return blockAt(m, -20); }, 0xa69d0c6cd5511b7eull},
          {"reading-355", [](const RSS_Mode& m) { return articleAt(m, 355); }, 0xaef71256086bc421ull},
          {"reading-380", [](const RSS_Mode& m) { return articleAt(m, 380); }, 0x39407b3b40724867ull},
          {"reading-404", [](const RSS_Mode& m) { return articleAt(m, 404); }, 0xc2682ac0ac3c6b20ull}}},
    };
    for (const RssCase& c : cases) {
        writeSetting("GLLayer_curFontScale", c.fontPercent);
        writeSetting("RSS_Mode_drawbg", c.panel ? 1 : 0);
        // A file of its own for each case: the disk cache keeps what a name held.
        const std::string file = std::string(c.name) + ".xml";
        std::ofstream(here.file(file)) << "<rss><channel><item><title>" << c.title << "</title><description>"
                                          << c.description << "</description></item></channel></rss>\n";
        std::ofstream(here.file("tarvo_feeds.txt")) << "[RSS:feeds]\nLoopback News;" << file << "\n";
        RSS_Mode& m = startSaverIn<RSS_Mode>(shows, here, kRssModeType, kWidth, kHeight);
        for (const Shot& shot : c.shots) {
            int frames = 0;
            do shows.first().render();
            while (!shot.when(m) && ++frames < 5000);
            ASSERT_LT(frames, 5000) << c.name << " " << shot.name;
            expectFrame(std::string(c.name) + "-" + shot.name, shot.hash);
        }
        shows.first().shutDown();
    }
}

TEST_F(UnchangedFramesTest, DefaultModeAt1024x768) {
    writeSetting("NULL_Mode_drawbg", 0);
    startSaverIn<Nimbra_Mode>(shows, here, kDefaultModeType, kWidth, kHeight);
    const struct {
        const char* name;
        int frame;
        std::uint64_t hash;
    } shots[] = {{"still", 2, 0x080c0878416825f5ull}, {"spinning", 300, 0x29e1703d0eb7a6afull}};
    int drawn = 0;
    for (const auto& shot : shots) {
        for (; drawn < shot.frame; ++drawn) shows.first().render();
        expectFrame(std::string("default-") + shot.name, shot.hash);
    }
}
}  // namespace
