// The QR code of the shown article's link and the shown photo's page: drawn
// into a snapshot at two screen sizes, with the panel, in every background
// colour, and read back by a real QR reader (zbarimg) to exactly the address.
#include "core/display_info.h"
#include "core/key_table.h"
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "gl_test.h"
#include "io/png_write.h"
#include "layer/gl_layer.h"
#include "modes/flickr_mode.h"
#include "modes/link_code.h"
#include "modes/rss_mode.h"
#include "shell/show_set.h"
#include "start_saver.h"
#include "test_server.h"

#include <cstdio>
#include <fstream>

namespace {
// Starts the real saver on small feeds made for the test, presses Q to show the code, and hands
// the viewport's pixels as a PNG to zbarimg, whose answer is compared with the expected address.
// The fixture's temp folder holds the feed files and the snapshot, and a key shows in the picture
// only after another frame is rendered. The two reading tests are skipped where zbarimg can't be
// run; the layout test needs neither GL nor the reader and checks the size arithmetic alone.
struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1024, 768}, {640, 480}};

// What zbarimg reads in the viewport's pixels; empty when it finds no code.
std::string readCode(const TempDir& dir, int width, int height) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const std::string png = dir.file("snapshot.png");
    // Failures answer with a text in brackets, not with an empty string: empty means that no code
    // was found, which several checks expect, so a failed snapshot would otherwise pass for a
    // hidden code.
    if (!io::writePng(png, width, height, rgba)) return "(no png)";
    std::string out;
#ifndef _WIN32
    FILE* reader = popen(("zbarimg --quiet --raw --nodbus '" + png + "' 2>/dev/null").c_str(), "r");
    if (!reader) return "(no zbarimg)";
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, reader)) out.append(buffer, n);
    pclose(reader);
#endif
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

bool haveReader() {
#ifdef _WIN32
    return false;
#else
    return std::system("command -v zbarimg >/dev/null 2>&1") == 0;
#endif
}

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
    return out;
}

class LinkCodeTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        shows.first().keys.clear();
        shows.first().display = DisplayInfo{};
        shows.first().display.refreshRate = 10;
    }
    // Also runs after a skip, when no saver was started, and after loops that have already shut it
    // down, so shutDown must bear being called once more.
    void TearDown() override {
        shows.first().shutDown();
        GlTest::TearDown();
    }
    void press(int key) {
        shows.first().keys.press(key);
        shows.first().handleKeys();
    }
    // An RSS feed of one article with `link`, the saver started in the RSS mode.
    RSS_Mode& startArticle(const std::string& link, Size size) {
        // The stream is a temporary that closes at the end of its statement, so the file is
        // complete on the disk before the saver is started on it. A later call overwrites the
        // feed.
        std::ofstream(here.file("article.xml"))
            << "<rss><channel><title>Codes</title><item><title>Take it along</title><link>" << escape(link)
            << "</link><description>A few words to read on the way home, and a few more to fill the panel behind."
               "</description></item></channel></rss>\n";
        std::ofstream(here.file("tarvo_feeds.txt")) << "[RSS:feeds]\nCodes;article.xml\n";
        return startSaverIn<RSS_Mode>(shows, here, kRssModeType, size.width, size.height);
    }
    TempDir here;
    ShowSet shows;
};

TEST_F(LinkCodeTest, AnArticlesCodeReadsBackAsItsLink) {
    if (!haveReader()) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    struct Case {
        std::string link, expected;
    };
    // The first case must stay first: it is the one taken through the eight colours. The prefix
    // has 21 characters, so the two long links have 3000 and 21 + 150 = 171.
    const Case cases[] = {
        {"https://news.example/2027/01/02/take-it-along?ref=rss&id=42", "https://news.example/2027/01/02/take-it-along?ref=rss&id=42"},
        // Encoded as a browser sends it: spaces and bytes beyond ASCII.
        {"http://news.example/caf\xC3\xA9 au lait", "http://news.example/caf%C3%A9%20au%20lait"},
        // Too long for modules of three pixels, or for any code: none, never a wrong one.
        {"https://news.example/" + std::string(3000 - 21, 'a'), ""},
        {"https://news.example/" + std::string(150, 'b'), ""},
        {"ftp://files.example/not-the-web", ""},
    };
    for (const Case& c : cases)
        for (Size size : kSizes) {
            // 150 letters fit modules of three pixels on 768 lines, not on 480.
            const bool fits = !(c.link.size() == 171 && size.height == 768);
            if (!fits) continue;
            writeSetting(setting::kRssPanel, 0);
            // Colour 7 is the last, so the first F8 wraps to 0 and the loop's counter equals the
            // mode's colour index from then on.
            writeSetting(setting::kRssColour, 7);
            RSS_Mode& m = startArticle(c.link, size);
            for (int frame = 0; frame < 400 && !m.articleAvailable(); ++frame) shows.first().render();
            ASSERT_TRUE(m.articleAvailable());
            press('Q');
            // Every background colour (F8 steps them), with the panel (F6) and without.
            for (int colour = 0; colour < 8; ++colour) {
                press(VK_F8_KEY);
                // Starting from a hidden panel, the presses at 0, 2, 4 and 6 show it for colours
                // 0, 1, 4 and 5 and hide it for the others.
                if (colour % 2 == 0) press(VK_F6_KEY);
                ASSERT_EQ(m.colourIndex(), colour);
                for (int frame = 0; frame < 3; ++frame) shows.first().render();
                EXPECT_EQ(readCode(here, size.width, size.height), c.expected)
                    << size.width << "x" << size.height << (m.panelShown() ? " with the panel" : "") << ", colour " << colour;
                if (c.link != cases[0].link) break;  // the encoding once is enough
            }
            press('Q');
            shows.first().render();
            EXPECT_EQ(readCode(here, size.width, size.height), "") << "Q hides it again";
            shows.first().shutDown();
        }
}

TEST_F(LinkCodeTest, APhotosCodeReadsBackAsItsPageAndFollowsTheShow) {
    if (!haveReader()) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    TestServer server;
    server.serve("/a.jpg", fixture("pictures/photo_240x180.jpg"), "image/jpeg");
    std::string feed = "<rss version=\"2.0\" xmlns:media=\"http://search.yahoo.com/mrss/\"><channel><title>Pages</title>";
    for (const char* name : {"one", "two"})
        feed += std::string("<item><title>") + name + "</title><link>https://photos.example/page/" + name +
                "</link><media:content url=\"" + server.url("/a.jpg") + "\" medium=\"image\"/></item>";
    server.serve("/feed.xml", feed + "</channel></rss>", "application/rss+xml");
    for (Size size : kSizes) {
        writeSetting(setting::kPhotoColour, 7);
        std::ofstream(here.file("tarvo_feeds.txt")) << "[FLICKR_RSS:populartags]\n" << server.url("/feed.xml") << "\n";
        FLICKR_Mode& m = startSaverIn<FLICKR_Mode>(shows, here, kPhotoModeType, size.width, size.height);
        ASSERT_TRUE(m.anyLoaded());
        // Asks the mode anew at each call; a reference kept from the first would not follow the
        // show to the next slide.
        auto shown = [&]() -> const Slide& { return m.shownSlide(); };
        for (int frame = 0; frame < 2000 && !(m.inTurn() && shown().phase >= 1); ++frame) shows.first().render();
        EXPECT_EQ(readCode(here, size.width, size.height), "") << "nothing before Q";
        press('Q');
        press(VK_SPACE_KEY);  // held while the colours change
        const std::string page = shown().page;
        ASSERT_EQ(page.rfind("https://photos.example/page/", 0), 0u) << page;
        for (int colour = 0; colour < 8; ++colour) {
            press(VK_F8_KEY);
            ASSERT_EQ(m.colourIndex(), colour);
            for (int frame = 0; frame < 3; ++frame) shows.first().render();
            EXPECT_EQ(readCode(here, size.width, size.height), page) << size.width << "x" << size.height << ", colour " << colour;
        }
        // The next photo's page once it shows.
        press(VK_RIGHT_KEY);
        // Taken after the key but before a frame: the wait relies on the slide changing while
        // frames are drawn. Q isn't pressed again, so the code must stay switched on across the
        // change.
        const int before = m.currentSlide();
        for (int frame = 0; frame < 2000 && !(m.currentSlide() != before && m.inTurn() && shown().phase >= 1); ++frame)
            shows.first().render();
        const std::string next = shown().page;
        EXPECT_NE(next, page);
        EXPECT_EQ(readCode(here, size.width, size.height), next) << "the code follows the show";
        shows.first().shutDown();
    }
}

TEST(LinkCodeLayout, ModulesAreWholePixelsAndALinkTooLongGetsNoCode) {
    const std::string shortLink = "https://news.example/a";
    for (int height : {480, 768, 1080, 2160}) {
        const LinkCode::Layout layout = LinkCode::layoutFor(shortLink, height);
        ASSERT_GT(layout.modules, 0) << height;
        const int side = (layout.modules + 2 * LinkCode::kQuietModules) * layout.modulePixels;
        EXPECT_LE(side, height / 3) << height << ": within a third of the screen";
        // One more pixel per module must no longer fit. A version 7 code with its margin is 53
        // modules: in 160 pixels, 3 each give 159, while 4 would need 212.
        EXPECT_GT(side + layout.modules + 2 * LinkCode::kQuietModules, height / 3) << height << ": the largest that fits";
        EXPECT_GE(layout.modulePixels, LinkCode::kLeastModulePixels);
    }
    EXPECT_EQ(LinkCode::layoutFor("ftp://files.example/a", 768).modules, 0) << "only the web";
    EXPECT_FALSE(LinkCode::layoutFor("", 768).tooLong) << "nothing, not a notice, without a link";
    // The largest QR code takes 2953 bytes, so a taller screen does not help here, unlike with the
    // medium link below.
    const std::string long3000 = "https://news.example/" + std::string(3000 - 21, 'a');
    for (int height : {480, 768, 2160}) {
        const LinkCode::Layout layout = LinkCode::layoutFor(long3000, height);
        EXPECT_TRUE(layout.tooLong) << height;
        EXPECT_EQ(layout.modules, 0) << height;
    }
    // At 480 lines, 160 pixels hold 53 modules of 3: version 7 (45) at most.
    const std::string medium = "https://news.example/" + std::string(150, 'b');
    // Version 7 takes 154 bytes at the most and this link has 171, so it needs at least version 8:
    // 49 modules and 8 of margin, at 3 pixels each 171 pixels, over the 160 there are. At 1080
    // lines there are 360.
    EXPECT_TRUE(LinkCode::layoutFor(medium, 480).tooLong);
    EXPECT_FALSE(LinkCode::layoutFor(medium, 1080).tooLong);
}
}  // namespace
