// A tick steps its first frame without drawing it: what a user sees must be
// exactly what drawing both frames showed. Each mode runs a few hundred ticks
// twice from the same start (a fixed clock, loads that complete before the
// next frame, the same keys at the same ticks): once drawing both frames of
// every tick, once only stepping the first. After every tick the modes' state
// and the layer's fade must be the same, and so must the pixels of the frame
// that is presented.
#include "core/display_info.h"
#include "core/key_table.h"
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "gl_test.h"
#include "io/png_write.h"
#include "layer/gl_layer.h"
#include "modes/flickr_mode.h"
#include "modes/legacy_random.h"
#include "modes/null_mode.h"
#include "modes/rss_mode.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "shell/show_set.h"
#include "start_saver.h"
#include "test_server.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {
// Everything the motion of the current mode and the fade is made of, as text.
std::string stateOf(const GLLayer& layer) {
    std::ostringstream out;
    out << std::hexfloat;
    out << "fade " << layer.fading() << ' ' << layer.fadePosition() << " type " << layer.curModeType << '\n';
    Nimbra_Mode* mode = layer.currentMode();
    if (!mode) return out.str();
    out << mode->name() << " help " << mode->helpShown << '\n';
    if (auto* m = dynamic_cast<NULL_Mode*>(mode)) {
        const NULL_Mode::Motion& motion = m->motion();
        for (float a : motion.spins) out << a << ' ';
        for (float a : motion.rings) out << a << ' ';
        out << m->ringsShown() << ' ' << motion.fps << ' ' << motion.frameCount << ' ' << m->clockText();
    } else if (auto* r = dynamic_cast<RSS_Mode*>(mode)) {
        const RssArticleView::Motion& v = r->articleView().motion();
        for (const TextPose& p : {v.introPose, v.articlePose, v.blockPose, v.panelPose})
            out << p.x << ' ' << p.y << ' ' << p.z << ' ' << p.angle << ' ' << p.alpha << " | ";
        out << v.introActive << v.articleActive << v.blockActive << v.introDone << v.articleDone << v.blockDone
            << v.skipArticle << v.skipBlock << r->commandPending() << ' ' << static_cast<int>(r->command()) << ' '
            << r->articleNumber() << '/' << r->articleCount() << ' ' << r->noticeFrames() << ' ' << r->panelShown() << ' '
            << r->sourceName();
    } else if (auto* f = dynamic_cast<FLICKR_Mode*>(mode)) {
        for (int i = 0; i < 2; ++i) out << f->slide(i).phase << ' ' << f->slide(i).hold << ' ' << f->slide(i).title << " | ";
        out << f->slideView().cardDistance() << ' ' << f->titleActive() << f->showsPicture() << f->pictureReady()
            << f->slideLoading() << ' ' << static_cast<int>(f->slideStep()) << ' ' << f->pictureNumber() << '/'
            << f->pictureCount() << ' ' << f->currentSlide() << ' ' << f->noticeFrames() << ' ' << f->tagName() << ' '
            << f->colourIndex();
    }
    return out.str();
}

// A load the mode started is finished before the next frame, in both runs alike.
void finishLoads(const GLLayer& show) {
    Nimbra_Mode* mode = show.currentMode();
    if (auto* r = dynamic_cast<RSS_Mode*>(mode)) waitForFeeds(*r);
    if (auto* f = dynamic_cast<FLICKR_Mode*>(mode)) {
        waitForFeeds(*f);
        for (int i = 0; i < 2000 && f->slideLoadBusy(); ++i) {
            if (f->pollSlideLoad() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

struct Tick {
    std::string state;
    std::vector<unsigned char> pixels;
};

class NimbraModeTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        shows.first().display.refreshRate = 60;
        platform::testing::setLocalTime(platform::LocalTime{2026, 12, 15, 10, 30, 15});
        platform::testing::setTickCount(5000);
        platform::testing::setUserName(std::optional<std::string>("alice"));
        platform::testing::setComputerName(std::optional<std::string>("WORKSTATION"));
        server.server.Get("/services/feeds/photos_public.gne", [this](const httplib::Request&, httplib::Response& r) {
            std::string feed = "<rss version=\"2.0\"><channel><title>t</title>";
            for (const char* name : {"a", "b", "c"})
                feed += std::string("<item><title>photo ") + name + "</title><description>&lt;p&gt;x&lt;/p&gt;&lt;p&gt;"
                        "&lt;img src=&quot;" + server.url("/a.jpg") + "&quot;/&gt;&lt;/p&gt;&lt;p&gt;A photo called " +
                        name + "&lt;/p&gt;</description></item>";
            r.set_content(feed + "</channel></rss>", "application/rss+xml");
        });
        server.serve("/a.jpg", fixture("pictures/photo_240x180.jpg"), "image/jpeg");
        setEnvironment("TARVO_PHOTO_FEED_HOST", server.url("").c_str());
        std::ofstream(here.file("news.xml"))
            << "<rss><channel><title>Local news</title>"
               "<item><title>Snow on Sunday</title><description>Up to ten centimetres of snow are expected on "
               "Sunday, with ice on the roads in the morning.</description><link>https://n.example/1</link></item>"
               "<item><title>Caf\xC3\xA9 opens</title><description>The new caf\xC3\xA9 serves coffee.</description></item>"
               "<item><title>Short</title></item></channel></rss>";
        std::ofstream(here.file("tarvo_feeds.txt")) << "[RSS:feeds]\nLocal news;" << here.file("news.xml")
                                                    << "\n[FLICKR_RSS:populartags]\ncats\n";
    }
    void TearDown() override {
        shows.first().shutDown();
        setEnvironment("TARVO_PHOTO_FEED_HOST", nullptr);
        platform::testing::setLocalTime(std::nullopt);
        platform::testing::setTickCount(std::nullopt);
        platform::testing::setUserName(std::nullopt);
        platform::testing::setComputerName(std::nullopt);
        GlTest::TearDown();
    }

    // `ticks` ticks of the saver started in `modeType`, pressing keys[tick]
    // after that tick; each tick's state and presented pixels.
    std::vector<Tick> run(ModeType modeType, int ticks, const std::map<int, int>& keys, bool drawFirstFrame,
                          const std::function<void()>& beforeFrame = {}) {
        shows.first().shutDown();
        processRandom().state = 1;
        shows.first().keys.clear();
        writeSetting(setting::kFontScale, 100);
        writeSetting(setting::kDefaultRings, 0);
        writeSetting(setting::kRssPanel, 1);
        writeSetting(setting::kRssColour, 0);
        writeSetting(setting::kPhotoColour, 5);
        startSaverIn<Nimbra_Mode>(shows, here, modeType, kTestWidth, kTestHeight);
        CurrentDir cwd(here.path());
        std::vector<Tick> made;
        for (int tick = 0; tick < ticks; ++tick) {
            finishLoads(shows.first());
            if (drawFirstFrame) shows.first().render();
            else shows.first().step();
            finishLoads(shows.first());
            if (beforeFrame) beforeFrame();
            shows.first().render();
            made.push_back({stateOf(shows.first()), readPixels()});
            if (auto key = keys.find(tick); key != keys.end()) shows.first().keys.press(key->second);
            shows.first().handleKeys();
            shows.first().keys.clear();
        }
        return made;
    }

    void expectSameBothWays(ModeType modeType, int ticks, const std::map<int, int>& keys) {
        const std::vector<Tick> drawn = run(modeType, ticks, keys, true);
        const std::vector<Tick> stepped = run(modeType, ticks, keys, false);
        ASSERT_EQ(drawn.size(), stepped.size());
        std::set<std::string> modesSeen;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            ASSERT_EQ(drawn[i].state, stepped[i].state) << "after tick " << i;
            if (drawn[i].pixels != stepped[i].pixels) {
                int differ = 0, first = -1;
                for (std::size_t p = 0; p < drawn[i].pixels.size(); ++p)
                    if (drawn[i].pixels[p] != stepped[i].pixels[p]) {
                        ++differ;
                        if (first < 0) first = static_cast<int>(p / 4);
                    }
                if (const char* dir = std::getenv("TARVO_SNAPSHOT_DIR")) {
                    io::writePng(std::string(dir) + "/both-frames.png", kTestWidth, kTestHeight, drawn[i].pixels);
                    io::writePng(std::string(dir) + "/first-stepped.png", kTestWidth, kTestHeight, stepped[i].pixels);
                }
                FAIL() << "the frame presented at tick " << i << ": " << differ << " bytes differ, the first at pixel ("
                       << first % kTestWidth << ", " << first / kTestWidth << ")\n" << drawn[i].state;
            }
            modesSeen.insert(drawn[i].state.substr(drawn[i].state.find('\n') + 1, 8));
        }
        lastModesSeen = modesSeen;
    }

    TempDir here;
    TestServer server;
    std::set<std::string> lastModesSeen;
    ShowSet shows;
};

TEST_F(NimbraModeTest, DefaultModeWithHelpAndRings) {
    expectSameBothWays(kDefaultModeType, 300, {{60, VK_F1_KEY}, {120, VK_F6_KEY}, {200, VK_F1_KEY}});
}

TEST_F(NimbraModeTest, RssModeThroughItsArticlesWithThePanelAndTheArrows) {
    expectSameBothWays(kRssModeType, 700, {{150, VK_RIGHT_KEY}, {260, VK_LEFT_KEY}, {330, VK_DOWN_KEY},
                                           {420, VK_F6_KEY}, {480, VK_F1_KEY}});
}

TEST_F(NimbraModeTest, PhotoModeThroughTheTitleCardAndHeldPhotos) {
    expectSameBothWays(kPhotoModeType, 700, {{100, VK_F8_KEY}, {500, VK_F1_KEY}});
}

// The fade: out of the default mode into the RSS mode (held at black while
// its feeds load), into the photo mode, and back.
TEST_F(NimbraModeTest, FadesBetweenEveryMode) {
    expectSameBothWays(kDefaultModeType, 420, {{20, 'R'}, {160, 'F'}, {300, 'N'}});
    EXPECT_EQ(lastModesSeen.size(), 3u) << "the run went through the three modes";
}
// The panel of article lines stands still once faded in: its frames are
// drawn from a copy made of the first. They must look as drawing the panel
// does: on average within 1/255 of it, and no channel of a pixel off by more
// than 24 (the copy is exact where the driver copies exactly).
// Compares two runs' presented frames: the same states, and pixels on
// average within 1/255 and never a channel off by more than 24.
void expectLooksTheSame(const std::vector<Tick>& kept, const std::vector<Tick>& drawn, const char* what) {
    ASSERT_EQ(kept.size(), drawn.size());
    double total = 0;
    int worst = 0;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i].state, drawn[i].state) << "after tick " << i;
        ASSERT_EQ(kept[i].pixels.size(), drawn[i].pixels.size());
        for (std::size_t p = 0; p < kept[i].pixels.size(); ++p) {
            if (p % 4 == 3) continue;  // alpha is never shown
            const int d = std::abs(kept[i].pixels[p] - drawn[i].pixels[p]);
            total += d;
            worst = std::max(worst, d);
            ++bytes;
        }
    }
    EXPECT_LT(total / static_cast<double>(bytes), 1.0) << "mean difference, in 1/255";
    EXPECT_LE(worst, 24) << "largest difference of a channel";
    std::printf("%s: mean difference %.4f/255, largest %d/255\n", what, total / static_cast<double>(bytes), worst);
}

TEST_F(NimbraModeTest, TheKeptPanelShowsWhatDrawingThePanelShows) {
    int fromCopy = 0;
    const std::vector<Tick> kept = run(kRssModeType, 500, {{150, VK_RIGHT_KEY}, {330, VK_F8_KEY}}, false, [&] {
        auto* r = dynamic_cast<RSS_Mode*>(shows.first().currentMode());
        if (r && r->articleView().panelCopy().kept()) ++fromCopy;
    });
    const std::vector<Tick> drawn = run(kRssModeType, 500, {{150, VK_RIGHT_KEY}, {330, VK_F8_KEY}}, false, [this] {
        if (auto* r = dynamic_cast<RSS_Mode*>(shows.first().currentMode())) r->articleView().panelCopy().forget();
    });
    EXPECT_GT(fromCopy, 200) << "most frames draw the panel from its copy";
    expectLooksTheSame(kept, drawn, "the panel from its copy");
}

// A photo's fades blend a copy of the photo as drawn opaque instead of the
// photo's texture; they must look as drawing the photo does.
TEST_F(NimbraModeTest, TheKeptPhotoFadesAsThePhotoDoes) {
    int fromCopy = 0;
    const std::vector<Tick> kept = run(kPhotoModeType, 700, {{100, VK_F8_KEY}}, false, [&] {
        auto* f = dynamic_cast<FLICKR_Mode*>(shows.first().currentMode());
        if (f && f->slideView().frame().slide && f->slideView().frame().slideShown < 1 && f->slideView().photoCopyFrame().kept()) ++fromCopy;
    });
    const std::vector<Tick> drawn = run(kPhotoModeType, 700, {{100, VK_F8_KEY}}, false, [this] {
        if (auto* f = dynamic_cast<FLICKR_Mode*>(shows.first().currentMode())) f->slideView().setDrawUnderPhoto(true);
    });
    EXPECT_GT(fromCopy, 60) << "the fades draw the photo from its copy";
    expectLooksTheSame(kept, drawn, "the photo's fades from its copy");
}
}  // namespace
