// The RSS mode driven frame by frame over feeds in local files: the notice,
// the order of sources and articles, the keys, and the timing of the phases.
#include "content/feed_content.h"
#include "core/display_info.h"
#include "core/key_table.h"
#include "core/settings_store.h"
#include "gl_test.h"
#include "io/png_write.h"
#include "layer/gl_layer.h"
#include "modes/rss_mode.h"
#include "platform/testing.h"
#include "shell/show_set.h"
#include "start_saver.h"
#include "test_server.h"
#include "text/outline_font.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <fstream>

namespace {
// An empty field means that feed() leaves the element out altogether, not that it writes an empty
// one.
struct Article {
    std::string title, link, description;
};

// Works character by character, so an ampersand it has just written is never escaped again:
// "a<b&c" becomes "a&lt;b&amp;c". Quotes and ">" may stand as they are in element text.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// Tests write feed files and a feed list into a temporary folder, start the mode on them, then
// alternate run() and press(). run() stops right after the frame of its last event, so a key
// pressed next acts on the article or introduction named last.
class RssModeTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        shows.first().keys.clear();
        shows.first().display.refreshRate = 10;  // long steps: whole articles in few frames
        // Addresses are recorded instead of handed to a browser, and the mode is told that opening
        // worked. The function holds a pointer to this fixture, so TearDown() must take it out
        // again.
        platform::testing::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        shows.first().shutDown();
        platform::testing::setUrlOpener(nullptr);
        GlTest::TearDown();
    }
    // The file lands beside the feed list, which names it by its bare file name. Its channel title
    // is "ignored" because sources take their names from the list.
    void feed(const std::string& file, const std::vector<Article>& articles) {
        std::ofstream out(here.file(file));
        out << "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>ignored</title>\n";
        for (const auto& a : articles) {
            out << "<item>";
            if (!a.title.empty()) out << "<title>" << escape(a.title) << "</title>";
            if (!a.link.empty()) out << "<link>" << escape(a.link) << "</link>";
            if (!a.description.empty()) out << "<description>" << escape(a.description) << "</description>";
            out << "</item>\n";
        }
        out << "</channel></rss>\n";
    }
    // Each line is a source's name, a semicolon and a file name or web address. The whole list is
    // replaced at each call, and it must be written before start().
    void feedList(const std::string& lines) { std::ofstream(here.file("tarvo_feeds.txt")) << "[RSS:feeds]\n" << lines; }
    RSS_Mode& start() { return startSaverIn<RSS_Mode>(shows, here, kRssModeType, kTestWidth, kTestHeight); }
    RSS_Mode& mode() { return *static_cast<RSS_Mode*>(shows.first().currentMode()); }
    // The key is handled at once, without waiting for a frame, and it is not released afterwards.
    void press(int key) {
        shows.first().keys.press(key);
        shows.first().handleKeys();
    }
    // Draws frames until `count` events happened: "intro <source>" when an
    // introduction begins, the title when an article begins to be read.
    std::vector<std::string> run(std::size_t count, int maxFrames = 20000,
                                 const std::function<void(std::size_t)>& onEvent = nullptr) {
        std::vector<std::string> events;
        for (int frame = 0; frame < maxFrames && events.size() < count; ++frame) {
            shows.first().render();
            RSS_Mode& m = mode();
            const RssArticleView::Motion& v = m.articleView().motion();
            // An event is the change from off to on, so wasIntro and wasArticle are fixture
            // members: a later run() goes on from where the last one stopped and does not report
            // the current article again.
            if (v.introActive && !wasIntro) events.push_back("intro " + m.sourceName());
            if (v.articleActive && !wasArticle) events.push_back(m.article(ItemField::Title));
            // Called when a part ends as well as when one begins, so a callback can see the same
            // count more than once. Callbacks that must act once per article check for that
            // themselves.
            if (onEvent && (v.introActive != wasIntro || v.articleActive != wasArticle)) onEvent(events.size());
            wasIntro = v.introActive;
            wasArticle = v.articleActive;
        }
        return events;
    }
    TempDir here;
    std::vector<std::string> opened;
    bool wasIntro = false, wasArticle = false;
    ShowSet shows;
};

using Events = std::vector<std::string>;

TEST_F(RssModeTest, NothingLoadedShowsTheNoticeThenAsksForTheDefaultModeOnce) {
    // Two sources that cannot load: a file that does not exist and an address on the local machine
    // that is expected to refuse.
    feedList("Gone;missing.xml\nAlso gone;http://127.0.0.1:1/x.xml\n");
    RSS_Mode& m = start();
    EXPECT_FALSE(m.anyLoaded());
    // Enter with no article must do nothing; the check that `opened` is empty comes further down.
    press(VK_RETURN_KEY);
    for (int frame = 1; frame <= 100; ++frame) {
        shows.first().render();
        ASSERT_FALSE(shows.first().fading()) << frame;
    }
    EXPECT_GT(litCount(100), 200) << "the notice is on screen";
    shows.first().render();
    EXPECT_TRUE(shows.first().fading()) << "the 101st frame asks for the switch";
    // The waiting mode and the fade position are kept to show that the later frames carry on this
    // one switch: the same mode is still pending and the fade has moved forward.
    Nimbra_Mode* pending = shows.first().pendingMode();
    float position = shows.first().fadePosition();
    for (int frame = 0; frame < 50; ++frame) shows.first().render();
    EXPECT_EQ(shows.first().pendingMode(), pending) << "asked exactly once";
    EXPECT_GT(shows.first().fadePosition(), position);
    EXPECT_TRUE(opened.empty());
    // Enough further frames for the fade to finish and the new mode to take over.
    for (int frame = 0; frame < 60; ++frame) shows.first().render();
    EXPECT_EQ(shows.first().curModeType, 0);
}

TEST_F(RssModeTest, OneSourceRunsItsArticlesThenItsIntroductionAgain) {
    feed("a.xml", {{"one", "", "first story text"}, {"two", "", "second"}, {"three", "", "third"}});
    feedList("Solo;a.xml\n");
    start();
    // After the last article a lone source is entered again, introduction included, and starts
    // over with its first article.
    EXPECT_EQ(run(6), (Events{"intro Solo", "one", "two", "three", "intro Solo", "one"}));
}

TEST_F(RssModeTest, SourcesStartWithTheFirstInFeedListOrder) {
    feed("a.xml", {{"a1", "", "x"}, {"a2", "", "x"}});
    feed("b.xml", {{"b1", "", "x"}});
    feedList("A;a.xml\nB;b.xml\nSame;a.xml\nSame;b.xml\n");
    RSS_Mode& m = start();
    EXPECT_EQ(m.sources().SourceCount(), 3) << "two entries with one name are one source";
    // The source "Same" is expected to open with b1, an item from the later of its two feeds.
    EXPECT_EQ(run(7), (Events{"intro A", "a1", "a2", "intro B", "b1", "intro Same", "b1"}));
}

// A server that answers the feeds in the reverse of their order in the list.
TEST_F(RssModeTest, FeedsLoadTogetherAndComeInListOrderWhateverOrderTheyAnswerIn) {
    TestServer server;
    // The test says when each feed answers: none before the first frame, then
    // the last of the list first, so no answer depends on how fast this
    // machine is that minute.
    std::atomic<int> released{0}, answered{0};
    std::string list;
    for (int i = 0; i < 4; ++i) {
        // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about "literal" + std::string here.
        std::string name = "s";
        name += std::to_string(i);
        server.server.Get("/" + name, [i, name, &released, &answered](const httplib::Request&, httplib::Response& r) {
            // Bounded, so that a failing test still lets its server stop.
            for (int waited = 0; released < 4 - i && waited < 10000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            r.set_content("<rss><item><title>" + name + "</title><description>x</description></item></rss>", "text/xml");
            ++answered;
        });
        list += "S";
        list += std::to_string(i);
        list += ";";
        list += server.url("/" + name);
        list += "\n";
    }
    feedList(list);
    // The last argument keeps the helper from waiting until the feeds are loaded, so the loading
    // state itself can be watched.
    RSS_Mode& m = startSaverIn<RSS_Mode>(shows, here, kRssModeType, kTestWidth, kTestHeight, false);
    EXPECT_TRUE(m.loading()) << "start() returns before any feed answered";
    shows.first().render();
    EXPECT_TRUE(shows.first().fading()) << "the first frame is the black loading screen";
    EXPECT_EQ(shows.first().fadePosition(), 1.0f);
    for (int k = 1; k <= 4; ++k) {
        released = k;
        // Frames go on while the answer is awaited, as they would in a real show.
        for (int frame = 0; frame < 100000 && answered < k; ++frame) shows.first().render();
        // `answered` rises inside the handler, before the reply has travelled back, so a few more
        // frames give the mode a chance to receive it.
        for (int frame = 0; frame < 5; ++frame) shows.first().render();
        if (k < 4) {
            EXPECT_TRUE(m.loading()) << "still loading with " << k << " of 4 answered";
        }
    }
    // After the fourth answer the end of loading is waited for, not assumed, because the last
    // reply may still be on its way.
    for (int frame = 0; frame < 100000 && m.loading(); ++frame) shows.first().render();
    EXPECT_FALSE(m.loading());
    // S3 answered first and S0 last, yet the show follows the list.
    EXPECT_EQ(run(6), (Events{"intro S0", "s0", "intro S1", "s1", "intro S2", "s2"}));
}

TEST_F(RssModeTest, SwitchingAwayWhileFeedsLoadAbandonsThem) {
    TestServer server;
    std::atomic<int> answered{0};
    // Ten threads for eight requests: the server could serve them all at once, so a count below
    // eight at the end is due to the requesting side.
    server.server.new_task_queue = [] { return new httplib::ThreadPool(10); };
    server.server.Get("/slow", [&](const httplib::Request&, httplib::Response& r) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        r.set_content("<rss><item><title>late</title></item></rss>", "text/xml");
        ++answered;
    });
    std::string list;
    // The query makes eight different addresses that all reach the one slow handler.
    for (int i = 0; i < 8; ++i) list += "Slow " + std::to_string(i) + ";" + server.url("/slow?" + std::to_string(i)) + "\n";
    feedList(list);
    RSS_Mode& m = startSaverIn<RSS_Mode>(shows, here, kRssModeType, kTestWidth, kTestHeight, false);
    shows.first().render();
    ASSERT_TRUE(m.loading());
    press('N');
    shows.first().render();
    EXPECT_EQ(shows.first().currentMode()->name(), "NULL_Mode") << "the switch happens within a frame";
    EXPECT_EQ(shows.first().curModeType, kDefaultModeType);
    // The server would have answered by now; nothing reaches the new mode.
    for (int frame = 0; frame < 400; ++frame) {
        shows.first().render();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(shows.first().currentMode()->name(), "NULL_Mode");
    EXPECT_LT(answered, 8) << "requests still queued when the mode went were never sent";
}

TEST_F(RssModeTest, RightOnTheLastArticleGoesToTheNextSource) {
    feed("a.xml", {{"a1", "", "x"}, {"a2", "", "x"}, {"a3", "", "x"}});
    feed("b.xml", {{"b1", "", "x"}});
    feedList("A;a.xml\nB;b.xml\n");
    start();
    auto events = run(4, 20000, [&](std::size_t n) {
        if (n == 2) press(VK_RIGHT_KEY);  // during a1: the next article of the same source
    });
    EXPECT_EQ(events, (Events{"intro A", "a1", "a2", "a3"}));
    // Unlike the Right during a1, this one leaves the source: the next events are B's introduction
    // and article.
    press(VK_RIGHT_KEY);  // a3 is the visit's last
    EXPECT_EQ(run(2), (Events{"intro B", "b1"}));
}

TEST_F(RssModeTest, RightTappedManyTimesBeforeATickStepsOneArticle) {
    feed("a.xml", {{"a1", "", "x"}, {"a2", "", "x"}, {"a3", "", "x"}, {"a4", "", "x"}});
    feedList("A;a.xml\n");
    start();
    auto events = run(3, 20000, [&](std::size_t n) {
        if (n != 2) return;
        // However often the key goes down and up between two ticks, it counts as one step. The
        // second handleKeys() then has to find nothing left to do.
        for (int i = 0; i < 1000; ++i) {  // down and up, all before the tick
            shows.first().keys.press(VK_RIGHT_KEY);
            shows.first().keys.release(VK_RIGHT_KEY);
        }
        shows.first().handleKeys();
        shows.first().handleKeys();
    });
    EXPECT_EQ(events, (Events{"intro A", "a1", "a2"}));
    EXPECT_EQ(run(1), (Events{"a3"})) << "one step, not two nor a thousand";
}

TEST_F(RssModeTest, LeftOnALaterArticleGoesBackOneInTheSameSource) {
    feed("a.xml", {{"a1", "", "x"}, {"a2", "", "x"}, {"a3", "", "x"}});
    feed("b.xml", {{"b1", "", "x"}});
    feedList("A;a.xml\nB;b.xml\n");
    start();
    auto events = run(5, 20000, [&](std::size_t n) {
        if (n == 4) press(VK_LEFT_KEY);  // during a3
    });
    // Going back within a source plays no introduction: a2 follows a3 directly.
    EXPECT_EQ(events, (Events{"intro A", "a1", "a2", "a3", "a2"}));
    EXPECT_EQ(mode().sourceName(), "A");
}

TEST_F(RssModeTest, LeftFromTheFirstArticleShowsTheItemBeforeThenThePreviousSource) {
    feed("a.xml", {{"a1", "", "x"}, {"a2", "", "x"}});
    feed("b.xml", {{"b1", "", "x"}, {"b2", "", "x"}, {"b3", "", "x"}});
    feedList("A;a.xml\nB;b.xml\n");
    start();
    EXPECT_EQ(run(4), (Events{"intro A", "a1", "a2", "intro B"}));
    EXPECT_EQ(run(1), (Events{"b1"}));
    press(VK_LEFT_KEY);
    // b1 is the first item, so the one before it is b3, the last. The source stays the same and no
    // introduction plays.
    EXPECT_EQ(run(1), (Events{"b3"})) << "wraps to the source's last item";
    // The number counts the articles of this visit: b1 was 1, and stepping back from it gives 0.
    // From there another Left leaves the source.
    EXPECT_EQ(mode().articleNumber(), 0);
    press(VK_LEFT_KEY);
    // A was left at a2, its last item, so going on from there wraps round to a1.
    EXPECT_EQ(run(2), (Events{"intro A", "a1"})) << "A's current item was a2; entering goes on from there";
}

TEST_F(RssModeTest, UpAndDownCycleSources) {
    feed("a.xml", {{"a1", "", "x"}, {"a2", "", "x"}});
    feed("b.xml", {{"b1", "", "x"}});
    feed("c.xml", {{"c1", "", "x"}});
    feedList("A;a.xml\nB;b.xml\nC;c.xml\n");
    start();
    EXPECT_EQ(run(2), (Events{"intro A", "a1"}));
    // A is the first of three sources, so Up wraps to C, the last; Down from C wraps back to A.
    press(VK_UP_KEY);
    EXPECT_EQ(run(1), (Events{"intro C"}));
    EXPECT_EQ(run(1), (Events{"c1"}));
    press(VK_DOWN_KEY);
    EXPECT_EQ(run(1), (Events{"intro A"}));
}

TEST_F(RssModeTest, OnlyTheLastKeyOfATurnCounts) {
    feed("a.xml", {{"a1", "", "x"}, {"a2", "", "x"}, {"a3", "", "x"}});
    feed("b.xml", {{"b1", "", "x"}});
    feedList("A;a.xml\nB;b.xml\n");
    start();
    EXPECT_EQ(run(2), (Events{"intro A", "a1"}));
    // No frame is drawn between the three keys. Down or Up would bring an introduction next; a2
    // directly after a1 shows that only Right took effect.
    press(VK_DOWN_KEY);
    press(VK_UP_KEY);
    press(VK_RIGHT_KEY);
    EXPECT_EQ(run(1), (Events{"a2"}));
}

TEST_F(RssModeTest, KeyDuringTheIntroductionSkipsBlockAndArticle) {
    feed("a.xml", {{"a1", "", "some words here"}, {"a2", "", "x"}});
    feedList("A;a.xml\n");
    // At the fixture's 10 Hz the introduction would last too few frames to measure. At 60 Hz it
    // takes about 166, so the bound of 100 below tells a full one from one cut short.
    shows.first().display.refreshRate = 60;
    start();
    shows.first().render();
    ASSERT_TRUE(mode().articleView().motion().introActive);
    press(VK_RIGHT_KEY);
    int introEnd = -1, next = -1;
    for (int frame = 0; frame < 2000 && next < 0; ++frame) {
        shows.first().render();
        if (introEnd < 0 && !mode().articleView().motion().introActive) introEnd = frame;
        // The article number becomes 2 when the second article's turn begins; the frames from the
        // introduction's end to that point are all that a1 was given.
        if (mode().articleNumber() == 2) next = frame;
    }
    ASSERT_GT(introEnd, 100) << "the introduction still plays to its end";
    EXPECT_LE(next - introEnd, 4) << "block and article are not seen";
}

TEST_F(RssModeTest, EnterOpensOnlyWebLinksOfTheArticleOnScreen) {
    // Only the first and the last link may be opened. The last one also checks that the scheme is
    // recognised in capitals; the others are another scheme, a command line option or nothing at
    // all.
    feed("a.xml", {{"web", "https://news.example/a", "x"},
                   {"script", "javascript:alert(1)", "x"},
                   {"file", "file:///etc/passwd", "x"},
                   {"dash", "-oProxyCommand=x", "x"},
                   {"none", "", "x"},
                   {"upper", "HTTP://NEWS.EXAMPLE/B", "x"}});
    feedList("A;a.xml\n");
    RSS_Mode& m = start();
    press(VK_RETURN_KEY);
    EXPECT_TRUE(opened.empty()) << "nothing before the first article";
    std::vector<std::string> titles;
    // One introduction and six articles make seven events. The callback also runs when a part
    // ends, so it acts only while an article is active and its title differs from the last one
    // noted.
    run(7, 20000, [&](std::size_t) {
        if (mode().articleView().motion().articleActive && (titles.empty() || titles.back() != m.article(ItemField::Title))) {
            titles.push_back(m.article(ItemField::Title));
            press(VK_RETURN_KEY);
            // press() leaves the key down, so the table is cleared before Enter is pressed for the
            // next article.
            shows.first().keys.clear();
        }
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"https://news.example/a", "HTTP://NEWS.EXAMPLE/B"}));
}

TEST_F(RssModeTest, F8StepsTheColourAndF6ThePanel) {
    // Written before start(), so that the mode takes it up as its stored colour. 7 is the last
    // index: one step further wraps to 0.
    writeSetting("RSS_Mode_rgbidx", 7);
    feed("a.xml", {{"a1", "", "x"}});
    feedList("A;a.xml\n");
    RSS_Mode& m = start();
    EXPECT_EQ(m.colourIndex(), 7);
    press(VK_F8_KEY);
    EXPECT_EQ(m.colourIndex(), 0);
    // Starts at a value that is no colour index, so the 0 checked below must have come from the
    // settings.
    std::int32_t stored = -1;
    readSetting("RSS_Mode_rgbidx", stored);
    EXPECT_EQ(stored, 0);
    press(VK_F6_KEY);
    readSetting("RSS_Mode_drawbg", stored);
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(m.panelShown());
}

TEST_F(RssModeTest, StoredColourOutOfRangeIsBroughtIntoThePalette) {
    writeSetting("RSS_Mode_rgbidx", 12);
    feedList("Gone;missing.xml\n");  // no network lookups: nothing may outlive the test
    RSS_Mode& m = start();
    // With eight colours, 12 wraps to 12 - 8 = 4.
    EXPECT_EQ(m.colourIndex(), 4);
    // Nothing is checked afterwards: drawing the status with the corrected index only has to get
    // through.
    m.drawStatus();
}

// Frames each phase lasts at a refresh rate: introduction, block, article.
std::array<int, 3> phaseFrames(GLLayer& show, RSS_Mode& m) {
    // Call it on a mode just started, as it counts from the first introduction. Each frame goes to
    // one phase at most, the introduction taking precedence over the block and the block over the
    // article; a frame in which none is active is not counted.
    std::array<int, 3> frames{};
    for (int frame = 0; frame < 5000; ++frame) {
        show.render();
        const RssArticleView::Motion& v = m.articleView().motion();
        if (v.introActive) ++frames[0];
        else if (v.blockActive) ++frames[1];
        else if (v.articleActive) ++frames[2];
        if (v.articleDone) break;  // the first article's turn is over
    }
    return frames;
}

TEST_F(RssModeTest, PhasesLastTheSameTimeAt85And60Hz) {
    feed("a.xml", {{"a1", "", "words to show"}, {"a2", "", "x"}});
    feedList("A;a.xml\n");
    struct Case {
        int hz;
        std::array<int, 3> frames;
    };
    // The same times in different frame counts: the introduction is 234 / 85 or 166 / 60, about
    // 2.8 seconds, the block about 2.3 and the article about 13.1.
    for (Case c : {Case{85, {234, 193, 1116}}, Case{60, {166, 137, 788}}}) {
        // Set before start(), and the show is shut down after each case, so each rate is measured
        // on a fresh first article.
        shows.first().display.refreshRate = c.hz;
        RSS_Mode& m = start();
        auto frames = phaseFrames(shows.first(), m);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(frames[i], c.frames[i], 3) << c.hz << " Hz, phase " << i;
        shows.first().shutDown();
    }
}

TEST_F(RssModeTest, OddItemsDrawWhatTheyHave) {
    std::string longTitle(10000, 'T');
    // The first and last items have no title element at all, and the last has no element of any
    // kind. Both must still take a turn, reported as an empty title.
    feed("a.xml", {{"", "", "description without a title"},
                   {"no description", "", ""},
                   {"nospaces", "", std::string(3000, 'x')},
                   {longTitle, "", "short one"},
                   {"", "", ""}});
    feedList("A;a.xml\n");
    start();
    // Every item gets its turn, in order, with the title it has (or none).
    EXPECT_EQ(run(6), (Events{"intro A", "", "no description", "nospaces", longTitle, ""}));
    EXPECT_EQ(mode().article(ItemField::Description), "") << "the last item is on screen with nothing but its turn";
}

TEST_F(RssModeTest, ArticlesInEveryScriptDrawTheirGlyphsNotBoxes) {
    struct Script {
        const char* name;
        Article article;
    };
    const Script scripts[] = {
        {"arabic", {"مرحبا بالعالم", "",
                    "يتوقع خبراء الأرصاد طقسا باردا"}},
        {"hebrew", {"שלום עולם", "",
                    "החזאים צופים שבוע קר"}},
        {"japanese", {"東京で初雪を観測", "",
                      "気象庁によると、今週は晴れて寒い日が続く見込みです。"
                      "週末には気温がさらに下がります。"}},
    };
    std::vector<Article> articles;
    for (const auto& s : scripts) articles.push_back(s.article);
    feed("scripts.xml", articles);
    feedList("Scripts;scripts.xml\n");
    start();
    // Index into `scripts`, which matches the order of the articles in the feed. It moves on only
    // when an article has been checked.
    std::size_t shown = 0;
    // Each article a little after it starts to be read: title and lines on screen.
    run(4, 20000, [&](std::size_t events) {
        // Passes over the introduction and the calls made when an article ends, so that each
        // article is checked once and `shown` stays within the array.
        if (events < 2 || !mode().articleView().motion().articleActive) return;
        // Eight frames at the fixture's 10 Hz are 0.8 seconds, enough for the text to come into
        // view.
        for (int frame = 0; frame < 8; ++frame) shows.first().render();
        EXPECT_GT(litCount(), 1000) << scripts[shown].name;
        // If this variable names a folder, a picture of each script is saved there, such as
        // rss-arabic.png, to be looked at by eye. Without it nothing is written.
        if (const char* dir = std::getenv("TARVO_SNAPSHOT_DIR"))
            io::writePng(std::string(dir) + "/rss-" + scripts[shown].name + ".png", kTestWidth, kTestHeight,
                         readPixels());
        ++shown;
    });
    // Without this check the test would pass even if no article had ever been looked at.
    EXPECT_EQ(shown, 3u);
    EXPECT_EQ(outlineFontStats().boxes, 0u) << "every character came from a font";
}

TEST(RssSelectItem, BackgroundLinesRepeatTheDescription) {
    // The mode is used directly, without starting a show or loading a feed: the store is filled by
    // hand and given to it.
    GLLayer show;
    RSS_Mode mode(show);
    FeedStore store;
    store.AddSource("s");
    std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda";
    store.AddItem(FeedItem{{ItemField::Description, words}});
    store.AddItem(FeedItem{{ItemField::Description, "nospacesatall"}});
    store.AddItem(FeedItem{});
    mode.showSources(std::move(store));
    // Each call moves on by one item, the first call to the first item, so the three calls visit
    // the three items in the order they were added.
    mode.selectItem(true);
    // 6 x 3 + 1 = 19: the description breaks into three lines, and the last line begins a seventh
    // pass.
    ASSERT_EQ(mode.articleView().lines().size(), 19u) << "six passes of three lines and one empty turn, then one line";
    EXPECT_EQ(mode.articleView().lines()[0], "alpha beta gamma delta epsilon");
    // The break falls before the space, so later lines of a pass begin with one, while a new pass
    // begins without.
    EXPECT_EQ(mode.articleView().lines()[1], " zeta eta theta iota kappa");
    EXPECT_EQ(mode.articleView().lines()[2], " lambda");
    EXPECT_EQ(mode.articleView().lines()[3], "alpha beta gamma delta epsilon") << "the next pass starts over";
    mode.selectItem(true);
    EXPECT_EQ(mode.articleView().lines(), std::vector<std::string>(12, "nospacesatall"));
    mode.selectItem(true);
    // An item with no description gives no lines, but it still counts as an article, so its turn
    // is not lost.
    EXPECT_TRUE(mode.articleView().lines().empty());
    EXPECT_TRUE(mode.articleAvailable());
}
}  // namespace

namespace {
TEST_F(RssModeTest, HelpListsTheCodeKey) {
    feed("a.xml", {{"Only", "https://news.example/a", "Words."}});
    feedList("Local;a.xml\n");
    RSS_Mode& m = start();
    m.helpShown = true;
    std::vector<std::string> texts;
    // The watcher writes into the local `texts`, so it must be removed before the test ends or a
    // later draw would use a vector that is gone.
    text_testing::watchDrawnTexts([&](const text_testing::DrawnText& t) { texts.push_back(t.text); });
    m.drawHelp();
    text_testing::watchDrawnTexts(nullptr);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "q - Code of the Link"), texts.end());
}
}  // namespace
