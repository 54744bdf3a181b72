// The screen's own texts lie on the screen at every shape: for each screen
// size of the table (4:3, 5:4, 16:9, 21:9, portrait 9:16 and 16:9 laptop),
// the default mode (computer name, hint), the RSS mode (status line, hint)
// and the photo mode (tag bar, status line, hint), at the normal and the
// largest text size, each frame's status texts, and with F1 the help panel's
// lines, lie inside the viewport with a margin of at least 1 % of its
// height. Each text drawn is projected into the viewport through the
// matrices it was drawn with (text_testing::watchDrawnTexts); a viewport
// larger than the test's window is fine for that, as no pixel is read.
#include "content/photo_sources.h"
#include "core/settings_store.h"
#include "gl_test.h"
#include "layer/gl_layer.h"
#include "modes/flickr_mode.h"
#include "modes/mode_drawing.h"
#include "modes/null_mode.h"
#include "modes/rss_mode.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "shell/gl_context.h"
#include "shell/show_set.h"
#include "start_saver.h"
#include "test_server.h"
#include "text/clock_text.h"
#include "text/outline_font.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace {
struct Size {
    int width, height;
};
const Size kSizes[] = {{640, 480}, {1024, 768}, {1280, 1024}, {1280, 720}, {2560, 1080}, {768, 1366}, {1366, 768}};

class ScreenEdgesTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        shows.first().keys.clear();
        shows.first().display = DisplayInfo{};
        shows.first().display.refreshRate = 10;
        platform::testing::setLocalTime(platform::LocalTime{2026, 12, 15, 10, 30, 15});
        platform::testing::setComputerName(std::optional<std::string>("WORKSTATION-OF-THE-LIBRARY"));
        std::filesystem::create_directories(here.file("Holiday pictures"));
        std::ofstream(here.file("Holiday pictures/beach.jpg"), std::ios::binary) << fixture("pictures/photo_240x180.jpg");
        std::ofstream(here.file("news.xml")) << "<rss><channel><item><title>Snow on Sunday</title><description>"
                                                "Heavy snow is expected across the north.</description></item></channel></rss>\n";
        std::ofstream(here.file("tarvo_feeds.txt")) << "[RSS:feeds]\nLoopback News;news.xml\n[FLICKR_RSS:populartags]\n"
                                                    << here.file("Holiday pictures") << "\n";
    }
    void TearDown() override {
        text_testing::watchDrawnTexts(nullptr);
        shows.first().shutDown();
        platform::testing::setLocalTime(std::nullopt);
        platform::testing::setComputerName(std::nullopt);
        GlTest::TearDown();
    }
    // One frame; the texts drawn whose text is in `wanted`.
    std::vector<text_testing::DrawnText> frame(const std::set<std::string>& wanted) {
        std::vector<text_testing::DrawnText> drawn;
        text_testing::watchDrawnTexts([&](const text_testing::DrawnText& t) {
            if (wanted.count(t.text)) drawn.push_back(t);
        });
        // Where the texts land is checked, not their pixels.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        shows.first().render();
        text_testing::watchDrawnTexts(nullptr);
        return drawn;
    }
    static void expectInside(const std::vector<text_testing::DrawnText>& drawn, Size size, const std::string& where) {
        const float margin = 0.01f * static_cast<float>(size.height);
        for (const auto& t : drawn) {
            SCOPED_TRACE(where + ": \"" + t.text + "\"");
            EXPECT_TRUE(t.inFront);
            EXPECT_GE(t.left, margin);
            EXPECT_LE(t.right, static_cast<float>(size.width) - margin);
            EXPECT_GE(t.bottom, margin);
            EXPECT_LE(t.top, static_cast<float>(size.height) - margin);
        }
    }
    // Each of `texts` was drawn.
    static void expectAll(const std::vector<text_testing::DrawnText>& drawn, const std::set<std::string>& texts,
                          const std::string& where) {
        std::set<std::string> seen;
        for (const auto& t : drawn) seen.insert(t.text);
        for (const std::string& text : texts) EXPECT_TRUE(seen.count(text)) << where << ": \"" << text << "\" drawn";
    }
    TempDir here;
    ShowSet shows;
};

const std::set<std::string> kDefaultHelp = {"press f1 to close this window", "keys:", "Esc - Quit", "r - RSS mode",
                                            "f - ****** mode", "F6 - Draw Background", "F4 - visit pelk's site"};
const std::set<std::string> kRssHelp = {"press f1 to close this window", "Left - Previous Message", "Down - Next Source",
                                        "F8 - Change Background Color", "f - ****** mode", "F4 - visit pelk's site"};
const std::set<std::string> kPhotoHelp = {"press f1 to close this window", "F8 - Change Background Color", "r - RSS mode",
                                          "n - Default mode", "F4 - visit pelk's site"};

TEST_F(ScreenEdgesTest, EveryStatusTextLiesOnTheScreenAtEveryShape) {
    const std::string host = " [WORKSTATION-OF-THE-LIBRARY]", status = timeText();
    const std::string folder = folderTitle(here.file("Holiday pictures"));
    const struct {
        ModeType mode;
        std::set<std::string> texts;
        const std::set<std::string>* help;
    } modes[] = {
        {kDefaultModeType, {host, "f1"}, &kDefaultHelp},
        {kRssModeType, {status, "f1"}, &kRssHelp},
        {kPhotoModeType, {"flick", " r ", " | Folder |  ", folder, status, "f1"}, &kPhotoHelp},
    };
    for (int percent : {100, 205}) {
        writeSetting("GLLayer_curFontScale", percent);
        for (const auto& m : modes) {
            for (Size size : kSizes) {
                const std::string where = "mode " + std::to_string(m.mode) + " at " + std::to_string(size.width) + "x" +
                                          std::to_string(size.height) + ", " + std::to_string(percent) + "%";
                startSaverIn<Nimbra_Mode>(shows, here, m.mode, size.width, size.height);
                std::vector<text_testing::DrawnText> drawn;
                // Until the mode shows all of its texts (the photo mode's folder is listed first).
                for (int f = 0; f < 400 && drawn.size() < m.texts.size(); ++f) {
                    drawn = frame(m.texts);
                    if (drawn.size() < m.texts.size()) platform::testing::setLocalTime(platform::LocalTime{2026, 12, 15, 10, 30, 15});
                }
                expectAll(drawn, m.texts, where);
                expectInside(drawn, size, where);
                // The help of a show among several, which tells of Tab too.
                shows.first().manyShows = true;
                shows.first().currentMode()->helpShown = true;
                std::set<std::string> help = *m.help;
                help.insert(kTabLine);
                std::set<std::string> helpAndStatus = help;
                helpAndStatus.insert(m.texts.begin(), m.texts.end());
                const auto withHelp = frame(helpAndStatus);
                expectAll(withHelp, help, where + " with help");
                shows.first().manyShows = false;
                expectInside(withHelp, size, where + " with help");
                shows.first().shutDown();
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// The feed modes' notice when nothing loaded, on the narrowest screen, at the
// largest text size: both lines on the screen.
TEST_F(ScreenEdgesTest, TheNoticeLinesFitAPortraitScreen) {
    std::ofstream(here.file("tarvo_feeds.txt")) << "[RSS:feeds]\nNothing;missing.xml\n";
    writeSetting("GLLayer_curFontScale", 205);
    const Size size{768, 1366};
    startSaverIn<RSS_Mode>(shows, here, kRssModeType, size.width, size.height);
    const std::set<std::string> notice = {"No Articles found, switching to Default Mode",
                                          "(please make sure that you are connected to the internet)"};
    std::vector<text_testing::DrawnText> drawn;
    for (int f = 0; f < 50 && drawn.size() < 2; ++f) drawn = frame(notice);
    expectAll(drawn, notice, "notice");
    expectInside(drawn, size, "notice");
}
}  // namespace
