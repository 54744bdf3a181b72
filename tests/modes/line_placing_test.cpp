// Every line of an article lies on the screen while it is read: a table of
// articles (a long German title, a long English description, Arabic and
// Hebrew, one word of 300 letters) at four screen sizes and at the smallest
// and largest text sizes. Each frame of the reading part of the turn goes
// through the real drawing calls, and every text drawn is projected into the
// viewport through the matrices it was drawn with.
#include "core/display_info.h"
#include "core/key_table.h"
#include "core/settings_store.h"
#include "gl_test.h"
#include "layer/gl_layer.h"
#include "modes/rss_mode.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "shell/gl_context.h"
#include "shell/show_set.h"
#include "start_saver.h"
#include "text/clock_text.h"
#include "text/outline_font.h"

#include <cmath>
#include <fstream>
#include <map>

namespace {
struct Article {
    const char* name;
    std::string title, description;
};

const std::string kWord300(300, 'w');
const std::string kArabic =
    "\xD9\x8A\xD8\xAA\xD9\x88\xD9\x82\xD8\xB9 \xD8\xAE\xD8\xA8\xD8\xB1\xD8\xA7\xD8\xA1 \xD8\xA7\xD9\x84\xD8\xA3\xD8\xB1"
    "\xD8\xB5\xD8\xA7\xD8\xAF \xD8\xB7\xD9\x82\xD8\xB3\xD8\xA7 \xD8\xA8\xD8\xA7\xD8\xB1\xD8\xAF\xD8\xA7 \xD9\x88\xD8\xB3"
    "\xD9\x85\xD8\xA7\xD8\xA1 \xD8\xB5\xD8\xA7\xD9\x81\xD9\x8A\xD8\xA9 \xD8\xB7\xD9\x88\xD8\xA7\xD9\x84 \xD8\xA7\xD9\x84"
    "\xD8\xA3\xD8\xB3\xD8\xA8\xD9\x88\xD8\xB9. ";
const std::string kHebrew =
    "\xD7\x94\xD7\x97\xD7\x96\xD7\x90\xD7\x99\xD7\x9D \xD7\xA6\xD7\x95\xD7\xA4\xD7\x99\xD7\x9D \xD7\xA9\xD7\x91\xD7\x95"
    "\xD7\xA2 \xD7\xA7\xD7\xA8 \xD7\x95\xD7\xA9\xD7\x9E\xD7\x99\xD7\x99\xD7\x9D \xD7\x91\xD7\x94\xD7\x99\xD7\xA8\xD7\x99"
    "\xD7\x9D \xD7\x91\xD7\x9B\xD7\x9C \xD7\x94\xD7\x90\xD7\xA8\xD7\xA5. ";

const Article kArticles[] = {
    {"german title",
     "Java-Anwendungsserver: Red Hat ver\xC3\xB6" "ffentlicht JBoss Enterprise Application Platform 8 mit Jakarta EE 10",
     "Die nun verf\xC3\xBCgbare Version 10 des Servers unterst\xC3\xBCtzt die aktuelle Plattform vollst\xC3\xA4ndig."},
    {"english description", "Council approves the riverside cycle path",
     "The city council voted on Tuesday evening to build a four-kilometre cycle path along the eastern bank of "
     "the river, linking the railway station with the university campus. Work is expected to begin in the spring."},
    {"arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85 "
               "\xD9\x81\xD9\x8A \xD9\x86\xD8\xB4\xD8\xB1\xD8\xA9 \xD8\xA7\xD9\x84\xD9\x8A\xD9\x88\xD9\x85",
     kArabic + kArabic + kArabic},
    {"hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", kHebrew + kHebrew + kHebrew},
    {"one word", kWord300, kWord300},
};

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
    return out;
}

struct Size {
    int width, height;
};

class LinePlacingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        shows.first().keys.clear();
        shows.first().display = DisplayInfo{};
        shows.first().display.refreshRate = 10;  // long steps: a whole turn in some 130 frames
        platform::testing::setLocalTime(platform::LocalTime{2026, 12, 15, 10, 30, 15});
        std::ofstream out(here.file("articles.xml"));
        out << "<rss><channel>";
        for (const Article& a : kArticles)
            out << "<item><title>" << escape(a.title) << "</title><description>" << escape(a.description)
                << "</description></item>";
        out << "</channel></rss>\n";
        std::ofstream(here.file("tarvo_feeds.txt")) << "[RSS:feeds]\nTable;articles.xml\n";
    }
    void TearDown() override {
        text_testing::watchDrawnTexts(nullptr);
        shows.first().shutDown();
        platform::testing::setLocalTime(std::nullopt);
        GlTest::TearDown();
    }
    RSS_Mode& mode() { return *static_cast<RSS_Mode*>(shows.first().currentMode()); }
    bool reading() {
        const RssArticleView::Motion& v = mode().articleView().motion();
        return v.articleActive && v.articlePose.angle >= 350 && v.articlePose.angle <= 405;
    }
    // Draws a frame; returns the article's texts as drawn.
    std::vector<text_testing::DrawnText> frame() {
        std::vector<text_testing::DrawnText> drawn;
        const std::string status = timeText();
        text_testing::watchDrawnTexts([&](const text_testing::DrawnText& text) {
            if (text.text != status && text.text != "f1") drawn.push_back(text);
        });
        // Where the texts land is checked, not their pixels: an empty scissor
        // box spares the rasterizer thousands of large frames.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        shows.first().render();
        text_testing::watchDrawnTexts(nullptr);
        return drawn;
    }
    // Each text lies within the viewport's columns (and rows, when `rows`).
    static void expectInside(const std::vector<text_testing::DrawnText>& drawn, Size size, bool rows,
                             const std::string& where) {
        for (const auto& t : drawn) {
            SCOPED_TRACE(where + ": \"" + t.text.substr(0, 40) + "\"");
            EXPECT_TRUE(t.inFront);
            EXPECT_GE(t.left, 0);
            EXPECT_LE(t.right, static_cast<float>(size.width));
            if (rows) {
                EXPECT_GE(t.bottom, 0);
                EXPECT_LE(t.top, static_cast<float>(size.height));
            }
        }
    }
    TempDir here;
    ShowSet shows;
};

TEST_F(LinePlacingTest, EveryLineLiesInTheViewportWhileTheArticleIsRead) {
    const Size sizes[] = {{1024, 768}, {1280, 720}, {1920, 1080}, {800, 600}};
    for (int percent : {100, 205}) {
        writeSetting("GLLayer_curFontScale", percent);
        for (Size size : sizes) {
            const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height) + " at " +
                                      std::to_string(percent) + "%";
            startSaverIn<RSS_Mode>(shows, here, kRssModeType, size.width, size.height);
            std::size_t article = 0;
            int readFrames = 0;
            bool wasReading = false;
            for (int f = 0; f < 5000 && article < std::size(kArticles); ++f) {
                const auto drawn = frame();
                if (reading()) {
                    ASSERT_EQ(mode().article(ItemField::Title), kArticles[article].title);
                    ASSERT_FALSE(drawn.empty());
                    expectInside(drawn, size, true, where + ", " + kArticles[article].name);
                    ++readFrames;
                    wasReading = true;
                } else if (wasReading) {
                    wasReading = false;
                    ++article;
                }
                if (::testing::Test::HasFailure()) return;
            }
            EXPECT_EQ(article, std::size(kArticles)) << where;
            EXPECT_GT(readFrames, 50 * static_cast<int>(std::size(kArticles))) << where;
            shows.first().shutDown();
        }
    }
}
// The window changes while an article is read, down to a hundred pixels wide
// or two high, and the text grows to its largest: the next frame's lines are
// on the new screen (across; a window two pixels high shows no whole row).
TEST_F(LinePlacingTest, ResizingAndPageUpDuringTheReadingKeepTheLinesOnTheScreen) {
    startSaverIn<RSS_Mode>(shows, here, kRssModeType, 1920, 1080);
    for (int f = 0; f < 5000 && !(reading() && mode().articleView().motion().articlePose.angle > 370); ++f) frame();
    ASSERT_TRUE(reading());
    const Size sizes[] = {{800, 600}, {100, 768}, {1024, 2}, {100, 2}, {1280, 720}};
    for (Size size : sizes) {
        resizeView(size.width, size.height);
        const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
        const auto drawn = frame();
        ASSERT_FALSE(drawn.empty()) << where;
        for (const auto& t : drawn)
            ASSERT_TRUE(std::isfinite(t.left) && std::isfinite(t.right) && std::isfinite(t.top)) << where;
        expectInside(drawn, size, size.height >= 100, where);
    }
    for (int press = 0; press < 25; ++press) {
        shows.first().keys.press(VK_PRIOR_KEY);
        shows.first().handleKeys();
    }
    EXPECT_GT(shows.first().curFontScale, 2.0f);
    ASSERT_TRUE(reading());
    expectInside(frame(), {1280, 720}, true, "the largest text size");
}

// The prompt under the lines stands as they do: from their start in a
// left-to-right article, ending where they end (at the right) in a
// right-to-left one, as their mirror image.
TEST_F(LinePlacingTest, ThePromptFollowsTheArticlesDirection) {
    const std::string prompt = "To view the full article, press Enter";
    startSaverIn<RSS_Mode>(shows, here, kRssModeType, 1280, 720);
    std::map<std::string, int> checked;
    for (int f = 0; f < 5000 && checked.size() < 2; ++f) {
        const auto drawn = frame();
        const float angle = mode().articleView().motion().articlePose.angle;
        if (!reading() || angle < 365 || angle > 395) continue;
        const std::string& title = mode().article(ItemField::Title);
        const bool arabic = title == kArticles[2].title, english = title == kArticles[1].title;
        if (!arabic && !english) continue;
        const text_testing::DrawnText* shown = nullptr;
        float linesLeft = 1e9f, linesRight = -1e9f;
        for (const auto& t : drawn) {
            if (t.text == prompt) shown = &t;
            else if (t.text != title && t.text.size() > 10) {
                linesLeft = std::min(linesLeft, t.left);
                linesRight = std::max(linesRight, t.right);
            }
        }
        ASSERT_NE(shown, nullptr) << title;
        const float tolerance = 0.03f * 1280;
        if (arabic) {
            // Placed left to right it would start about where the lines end.
            EXPECT_NEAR(shown->right, linesRight, tolerance) << "mirrored: it ends where the lines end";
        } else {
            EXPECT_NEAR(shown->left, linesLeft, tolerance) << "it starts where the lines start";
        }
        ++checked[arabic ? "arabic" : "english"];
    }
    EXPECT_EQ(checked.size(), 2u);
}
}  // namespace
