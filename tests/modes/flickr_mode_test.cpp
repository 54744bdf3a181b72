// The photo mode driven frame by frame: tags against a loopback photo feed
// host serving feeds shaped like the real one and small JPEGs; then its other
// sources, a folder of the user's pictures and a picture feed, each with its
// title card and slide texts; turns of at most fifty photos; pictures that
// fail skipped, and sources that fail passed by.
#include "photo_show_fixture.h"
#include "modes/shown_record.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "shell/show_set.h"

#include <GL/glu.h>
#include <webp/encode.h>

#include <atomic>
#include <filesystem>
#include <set>

namespace {
// No feed is served for either tag here, so both fail and the mode has nothing to show. The notice
// stays for 100 frames, and the frame after them starts the fade to another mode.
TEST_F(FlickrModeTest, EveryTagFailingShowsTheNoticeThenOneSwitch) {
    FLICKR_Mode& m = start("nothing;here");
    EXPECT_FALSE(m.anyLoaded());
    // Keys pressed while there is no photo are handled before the count begins. They must neither
    // crash nor shorten the 100 frames of the notice.
    shows.first().keys.press(VK_RETURN_KEY);
    shows.first().keys.press(VK_LEFT_KEY);
    shows.first().handleKeys();
    for (int frame = 1; frame <= 100; ++frame) {
        shows.first().render();
        ASSERT_FALSE(shows.first().fading()) << frame;
    }
    shows.first().render();
    EXPECT_TRUE(shows.first().fading());
    // The next mode is remembered and compared after 40 more frames. A mode that asked for a
    // switch in every frame would keep changing it.
    Nimbra_Mode* pending = shows.first().pendingMode();
    for (int frame = 0; frame < 40; ++frame) shows.first().render();
    EXPECT_EQ(shows.first().pendingMode(), pending);
}

TEST_F(FlickrModeTest, OneTagOfThreeRunsRoundWithTheCardBetween) {
    tag("sky", {{"one", "/a.jpg", ""}, {"two", "/b.png", ""}, {"three", "/a.jpg", ""}});
    start("sky");
    // Each new turn starts one photo further on. With three photos the turns run one two three,
    // two three one, three one two, which with their cards makes the 12 events asked for.
    EXPECT_EQ(run(12), (Events{"card sky", "one", "two", "three", "card sky", "two", "three", "one", "card sky",
                               "three", "one", "two"}));
}

TEST_F(FlickrModeTest, TagsShowInFileOrder) {
    tag("sky", {{"s1", "/a.jpg", ""}});
    tag("food", {{"f1", "/b.png", ""}});
    start("sky;food");
    // Five events are one more than both tags need with a card and a photo each, so the last one
    // proves that the show goes round to the first tag again.
    EXPECT_EQ(run(5), (Events{"card sky", "s1", "card food", "f1", "card sky"}));
}

TEST_F(FlickrModeTest, FadesCountTheirFramesByRefreshRateAndTheHoldDoesNot) {
    tag("sky", {{"one", "/a.jpg", ""}, {"two", "/a.jpg", ""}});
    struct Case {
        int hz, in, out;
    };
    // Fades are measured in time and the hold in frames. At 85 Hz a fade of 68 frames lasts 0.8
    // seconds, and at 60 Hz the 49 and 47 frames come to about the same, while the hold is 500
    // frames at both rates.
    for (Case c : {Case{60, 49, 47}, Case{85, 68, 68}}) {
        shows.first().display.refreshRate = c.hz;
        FLICKR_Mode& m = start("sky");
        // The second photo: the first shares one frame with the title card, whose step is doubled.
        while (!(m.showsPicture() && m.pictureReady() && m.pictureNumber() == 2)) shows.first().render();
        int fadeIn = 1, held = 0, fadeOut = 0;  // the frame that brought the photo on already faded it in once
        // The slide's address is taken once, so the counting stays with this photo whatever
        // shownSlide returns later.
        const Slide* slide = &m.shownSlide();
        while (m.showsPicture()) {
            // Phase and hold are read before the frame is drawn, so each frame is counted by the
            // state it started from. Read afterwards, the frame that finishes the fade would be
            // counted as part of the hold.
            float phase = slide->phase;
            int hold = slide->hold;
            shows.first().render();
            if (phase < 1) ++fadeIn;
            else if (hold > 0) ++held;
            else if (m.showsPicture()) ++fadeOut;
        }
        EXPECT_EQ(fadeIn, c.in) << c.hz;
        EXPECT_EQ(held, 500) << c.hz;
        // The frame in which the picture goes away is not counted as fading out, because
        // showsPicture is already false after it. One frame either way is allowed for.
        EXPECT_NEAR(fadeOut, c.out, 1) << c.hz;
        // The same fixture serves both refresh rates, so the first show is ended and the fixture's
        // own members are put back before start is called again.
        shows.first().shutDown();
        wasCard = false;
        lastShown = -1;
    }
}

TEST_F(FlickrModeTest, ArrowMarksTellWhatComesBeforeAndAfter) {
    tag("sky", {{"one", "/a.jpg", ""}, {"two", "/a.jpg", ""}, {"three", "/a.jpg", ""}});
    FLICKR_Mode& m = start("sky");
    auto marks = [&] {
        auto pixels = readPixels();
        // Finds the strongest red between two columns, in a band of 40 rows around the middle of
        // the height. Each pixel has four bytes with red first, so the index needs no offset
        // within the pixel.
        auto redIn = [&](int x0, int x1) {
            int most = 0;
            for (int y = kTestHeight / 2 - 20; y < kTestHeight / 2 + 20; ++y)
                for (int x = x0; x < x1; ++x) most = std::max<int>(most, pixels[(static_cast<std::size_t>(y) * kTestWidth + x) * 4]);
            return most;
        };
        // The green background has no red; the grey marks do.
        return std::pair<bool, bool>{redIn(0, 20) > 80, redIn(kTestWidth - 20, kTestWidth) > 80};
    };
    std::vector<std::pair<bool, bool>> seen;
    for (int photo = 1; photo <= 3; ++photo) {
        // The marks are read only once the fade in has ended, so a photo that is still partly
        // transparent cannot blur the result.
        while (!(m.showsPicture() && m.pictureReady() && m.pictureNumber() == photo &&
                 m.shownSlide().phase >= 1))
            shows.first().render();
        seen.push_back(marks());
    }
    // Each pair is left mark, right mark. The first photo has nothing before it and the last
    // nothing after it, so the marks do not point round from one end to the other.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}, {true, false}}));
}

// A held photo hides what lies under it: that is not drawn, and from its
// second frame on the whole frame is drawn back from a copy. Either way the
// pixels are those of drawing everything.
TEST_F(FlickrModeTest, AHeldPhotoDrawsTheSamePixelsWithLessWork) {
    tag("sky", {{"the first photo", "/a.jpg", "with a description under it"}, {"second", "/b.png", ""}});
    FLICKR_Mode& m = start("sky");
    // The status clock in the bottom corner may tick between two frames: the
    // rows below it are left out.
    auto differing = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        // Rows come from the bottom up, so starting an eighth of the height into the array leaves
        // out the lowest rows. Bytes are counted, not pixels: one changed pixel can add up to
        // four.
        std::size_t count = 0;
        for (std::size_t i = static_cast<std::size_t>(kTestWidth) * 4 * (kTestHeight / 8); i < a.size(); ++i)
            count += a[i] != b[i];
        return count;
    };
    for (int photo = 1; photo <= 2; ++photo) {
        // The hold counts down from 500, so a value below 400 lies well inside it, and still
        // leaves far more frames than the few that are compared below.
        auto held = [&] {
            const Slide& s = m.shownSlide();
            return m.showsPicture() && m.pictureReady() && m.pictureNumber() == photo && s.phase >= 1 && s.hold < 400;
        };
        for (int frame = 0; frame < 20000 && !held(); ++frame) shows.first().render();
        ASSERT_TRUE(held());
        // The reference frame is drawn with everything in it, also what the photo covers. It must
        // come from the same hold as the frames compared with it, since a fading photo would
        // differ from frame to frame.
        m.slideView().setDrawUnderPhoto(true);
        shows.first().render();
        const auto everything = readPixels();
        m.slideView().setDrawUnderPhoto(false);
        // Forgetting the copy forces the next frame to be drawn anew around the photo. Without it
        // that frame could come from a copy, and the drawing around the photo would go untested.
        m.slideView().heldFrame().forget();
        shows.first().render();
        EXPECT_EQ(differing(readPixels(), everything), 0u) << "photo " << photo << ", drawn around the photo";
        // The frame just drawn must have left a copy behind, otherwise the next comparison would
        // only repeat the one before it.
        ASSERT_TRUE(m.slideView().heldFrame().kept());
        shows.first().render();
        EXPECT_EQ(differing(readPixels(), everything), 0u) << "photo " << photo << ", drawn from the copy";
    }
    // A new colour (F8) during the hold is not hidden behind the old copy.
    m.changeBackgroundColor();
    shows.first().render();
    const auto recoloured = readPixels();
    // Here the frame under test comes first and the reference second, because the question is what
    // the very first frames after the colour change show.
    m.slideView().setDrawUnderPhoto(true);
    shows.first().render();
    EXPECT_EQ(differing(recoloured, readPixels()), 0u);
}

// Two monitors: each frame is stepped once and drawn into both viewports. A
// held photo is kept for each viewport on its own, and each draws from its
// own copy the pixels of drawing everything there.
TEST_F(FlickrModeTest, AHeldPhotoIsKeptForEachViewport) {
    tag("sky", {{"the first photo", "/a.jpg", "with a description under it"}});
    FLICKR_Mode& m = start("sky");
    const int half = kTestWidth / 2;
    // One step followed by two draws makes one frame. The right viewport is only half as high as
    // the left, so a copy taken for one of them could not pass for the other.
    auto frame = [&] {
        shows.first().step();
        setView(0, 0, half, kTestHeight);
        shows.first().draw(0);
        setView(half, 0, half, kTestHeight / 2);
        shows.first().draw(1);
        return readPixels();
    };
    auto held = [&] {
        const Slide& s = m.shownSlide();
        return m.showsPicture() && m.pictureReady() && s.phase >= 1 && s.hold < 400;
    };
    for (int i = 0; i < 20000 && !held(); ++i) frame();
    ASSERT_TRUE(held());
    m.slideView().setDrawUnderPhoto(true);
    const auto everything = frame();
    m.slideView().setDrawUnderPhoto(false);
    frame();  // each viewport keeps its copy
    const auto fromCopies = frame();
    // The status clock in the bottom corner of each viewport may tick: only the rows above it.
    std::size_t differing = 0;
    for (int y = kTestHeight / 8; y < kTestHeight; ++y)
        for (int x = 0; x < kTestWidth; ++x) {
            // The right viewport ends at half the height, and nothing is drawn above it, so those
            // rows are left out. The rows just above its own clock are left out too.
            if (x >= half && (y < kTestHeight / 8 + kTestHeight / 16 || y >= kTestHeight / 2)) continue;
            const std::size_t at = (static_cast<std::size_t>(y) * kTestWidth + x) * 4;
            // Only the three colour bytes are compared. The alpha byte says nothing about what is
            // seen on the screen.
            for (int c = 0; c < 3; ++c) differing += everything[at + c] != fromCopies[at + c];
        }
    EXPECT_EQ(differing, 0u);
    // The view a copy was made in is set again before asking for it. With the left view set, the
    // still key matches for viewport 0 and not for viewport 1, although both copies were made from
    // the same slide.
    setView(0, 0, half, kTestHeight);
    EXPECT_TRUE(m.slideView().heldFrame().holds(m.slideView().frame().stillKey, 0));
    EXPECT_FALSE(m.slideView().heldFrame().holds(m.slideView().frame().stillKey, 1)) << "another viewport's copy is not this one's";
    setView(half, 0, half, kTestHeight / 2);
    EXPECT_TRUE(m.slideView().heldFrame().holds(m.slideView().frame().stillKey, 1));
}

TEST_F(FlickrModeTest, AFileNameForAPictureHaltsTheShowAndReadsNoFile) {
    std::ofstream(here.file("local.jpg"), std::ios::binary) << fixture("pictures/photo_240x180.jpg");
    tag("sky", {{"local", "local_m.jpg", ""}});
    FLICKR_Mode& m = start("sky");
    // In the folder that holds the picture, so a loader that read files would find it.
    CurrentDir inside(here.path());
    // Waits for one event, the title card. The photo itself never becomes an event, so asking for
    // two would only run into the frame limit.
    run(1);
    for (int frame = 0; frame < 200; ++frame) shows.first().render();
    EXPECT_FALSE(m.pictureReady());
    // In OpenGL the name 0 stands for no texture, so neither of the two slides was ever given a
    // picture.
    EXPECT_EQ(m.slide(0).picture.textureId, 0u);
    EXPECT_EQ(m.slide(1).picture.textureId, 0u);
    EXPECT_EQ(m.slideStep(), SlideStep::None) << "halted: no next step ever comes";
}

// A tag's photo that cannot be loaded stops the show where it is. A folder or picture feed behaves
// differently: it passes over the bad picture, as the tests of those sources further down show.
TEST_F(FlickrModeTest, AFailedDownloadDuringAHoldHaltsTheShow) {
    tag("sky", {{"good", "/a.jpg", ""}, {"broken", "/page.jpg", ""}, {"missing", "/none.jpg", ""}});
    FLICKR_Mode& m = start("sky");
    EXPECT_EQ(run(2), (Events{"card sky", "good"}));
    while (m.shownSlide().hold == 500) shows.first().render();
    EXPECT_TRUE(m.slideLoading()) << "asked for in the hold's first frame, loading in the background";
    EXPECT_TRUE(m.pictureReady()) << "the shown photo stays while the next one loads";
    // Loading runs in the background, so the number of frames it takes is not fixed. The loop ends
    // as soon as the loader is done, and the limit keeps a loader that hangs from stalling the
    // test.
    for (int frame = 0; frame < 20000 && m.slideLoading(); ++frame) shows.first().render();
    EXPECT_FALSE(m.pictureReady()) << "the photo asked for in the hold's first frame was not a picture";
    // 800 frames are more than a full hold of 500 and both fades together, so a show that still
    // ran would have reached another photo by now.
    for (int frame = 0; frame < 800; ++frame) shows.first().render();
    EXPECT_EQ(m.pictureNumber(), 1);
    EXPECT_EQ(m.slideStep(), SlideStep::None);
}

TEST_F(FlickrModeTest, KeysAreUsedUpAndF8StepsTheColour) {
    // The stored index 7 is the last one, so a single F8 must wrap round to 0 and store it. Any
    // smaller start would test only a plain step.
    writeSetting("FLICKR_Mode_rgbidx", 7);
    tag("sky", {{"one", "/a.jpg", ""}});
    FLICKR_Mode& m = start("sky");
    for (int key : {VK_RETURN_KEY, VK_LEFT_KEY, VK_RIGHT_KEY, VK_UP_KEY, VK_DOWN_KEY, VK_SPACE_KEY}) {
        shows.first().keys.press(key);
        shows.first().handleKeys();
        EXPECT_FALSE(shows.first().keys.pressed[static_cast<std::size_t>(key)]) << "the press is used up";
    }
    shows.first().keys.press(VK_F8_KEY);
    shows.first().handleKeys();
    EXPECT_EQ(m.colourIndex(), 0);
    // Starts at a value that is no colour index, so a setting that was not read back cannot pass
    // for the expected 0.
    std::int32_t stored = -1;
    readSetting("FLICKR_Mode_rgbidx", stored);
    EXPECT_EQ(stored, 0);
}

// Right and Left step through the source's photos at once (each fading), a
// paused photo stays as long as the pause lasts, and Enter opens a feed
// photo's page (web addresses only).
TEST_F(FlickrModeTest, RightLeftAndSpaceStepAndHoldThePhotos) {
    std::vector<std::string> opened;
    // Addresses go into a list instead of to the system's browser, so the test opens nothing and
    // can check exactly what would have been opened.
    platform::testing::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    tag("sky", {{"one", "/a.jpg", ""}, {"two", "/b.png", ""}, {"three", "/a.jpg", ""}, {"four", "/b.png", ""}});
    FLICKR_Mode& m = start("sky");
    ASSERT_EQ(run(2), (Events{"card sky", "one"}));
    auto press = [&](int key) {
        shows.first().keys.press(key);
        shows.first().handleKeys();
    };
    // Well within the 500 frames a photo is held: at once, after its fade.
    // Paced, so that a slow machine's loader has time for each photo.
    constexpr int kSoon = 400;
    press(VK_RIGHT_KEY);
    EXPECT_EQ(run(1, kSoon, 3), (Events{"two"}));
    press(VK_RIGHT_KEY);
    EXPECT_EQ(run(1, kSoon, 3), (Events{"three"}));
    press(VK_LEFT_KEY);
    EXPECT_EQ(run(1, kSoon, 3), (Events{"two"})) << "the previous photo";
    press(VK_LEFT_KEY);
    EXPECT_EQ(run(1, kSoon, 3), (Events{"one"}));
    // Left does not go round to the last photo. As 400 frames are fewer than the hold, an empty
    // result also shows that the key did not cut the current photo short.
    press(VK_LEFT_KEY);
    EXPECT_TRUE(run(1, kSoon, 3).empty()) << "nothing before the first";
    press(VK_RIGHT_KEY);
    EXPECT_EQ(run(1, kSoon, 3), (Events{"two"})) << "forward again through the same photos";

    // By now the steps have led to the photo titled two, so the page opened must belong to that
    // one and not to the photo the show began with.
    press(VK_RETURN_KEY);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://photos.example/1"})) << "the photo's page";

    // Where the pause mark's first bar lies on the screen.
    auto markBrightness = [&] {
        // The point is given as the camera sees it, 30 units in front of it, so the modelview
        // matrix is simply the identity. Projection and viewport are read from OpenGL, which makes
        // the pixel follow the view really in use.
        GLdouble projection[16], modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        GLint viewport[4];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble x = 0, y = 0, z = 0;
        gluProject(14.65, -11.55, -30, modelview, projection, viewport, &x, &y, &z);
        const Rgba p = pixel(static_cast<int>(x), static_cast<int>(y));
        return p.r + p.g + p.b;
    };
    // The same spot is measured before pausing, because the photo or background behind the mark
    // has a brightness of its own. Only the rise over this value tells that the mark is there.
    const int unpaused = markBrightness();
    press(VK_SPACE_KEY);
    ASSERT_TRUE(m.paused());
    // Three whole holds pass without a new event, so the pause stops the hold from running out
    // instead of merely making it longer.
    EXPECT_TRUE(run(1, 3 * kHoldFrames).empty()) << "held while paused, far past its hold";
    EXPECT_GT(markBrightness(), unpaused + 150) << "a small mark says it is paused";
    EXPECT_EQ(m.shownSlide().title, "two");
    press(VK_RIGHT_KEY);
    EXPECT_EQ(run(1, kSoon, 3), (Events{"three"})) << "Right still steps while paused";
    EXPECT_TRUE(run(1, 3 * kHoldFrames).empty()) << "and the next photo is held too";
    press(VK_SPACE_KEY);
    EXPECT_FALSE(m.paused());
    // The pause keeps what was left of the hold instead of ending it. The limit covers at most one
    // full hold and the fades around it.
    EXPECT_EQ(run(1, kHoldFrames + kSoon), (Events{"four"})) << "going on after the rest of the hold";
    // The opener refers to the local list, so it is taken off before that list goes out of scope.
    platform::testing::setUrlOpener(nullptr);
}

TEST_F(FlickrModeTest, StoredColourDefaultsAndRange) {
    // There are eight colours. A stored value above 7 is wrapped, 13 to 5 and 10 to 2, while a
    // negative one gives the default 5. The -1 shows that negatives are not wrapped, since that
    // would give 7.
    for (auto [stored, expected] : {std::pair{-3, 5}, std::pair{-1, 5}, std::pair{13, 5}, std::pair{10, 2}, std::pair{2, 2}}) {
        writeSetting("FLICKR_Mode_rgbidx", stored);
        // The colour is read when the mode is constructed, so no show has to be started for each
        // value.
        FLICKR_Mode m(shows.first());
        EXPECT_EQ(m.colourIndex(), expected) << stored;
    }
}

TEST_F(FlickrModeTest, HelpKeepsItsSizeWhateverTheTextSize) {
    tag("sky", {{"one", "/a.jpg", ""}});
    FLICKR_Mode& m = start("sky");
    m.helpShown = true;
    std::vector<Box> boxes;
    for (float scale : {1.0f, 2.0f}) {
        // The scale is doubled between two drawings of the same help. The help must not take it
        // over, since a user who picked large texts would otherwise find parts of the key list
        // beyond the screen.
        shows.first().curFontScale = scale;
        clear();
        glDisable(GL_TEXTURE_2D);
        m.drawHelp();
        boxes.push_back(litBox(30));
    }
    EXPECT_EQ(boxes[0].left, boxes[1].left);
    EXPECT_EQ(boxes[0].right, boxes[1].right);
    EXPECT_EQ(boxes[0].top, boxes[1].top);
}

TEST_F(FlickrModeTest, HelpListsThePhotoKeysWithinTheScreen) {
    tag("sky", {{"one", "/a.jpg", ""}});
    FLICKR_Mode& m = start("sky");
    m.helpShown = true;
    std::vector<text_testing::DrawnText> texts;
    text_testing::watchDrawnTexts([&](const text_testing::DrawnText& t) { texts.push_back(t); });
    m.drawHelp();
    // The watcher refers to the local list, so it is removed as soon as the help is drawn and
    // later drawing does not reach it.
    text_testing::watchDrawnTexts(nullptr);
    for (const char* key : {"Right - Next Photo", "Left - Previous Photo", "Space - Pause", "Enter - Open Page",
                            "q - Code of the Page"}) {
        // The whole text must match, so each key and what it does have to be drawn as one piece in
        // exactly these words.
        const auto found = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.text == key; });
        ASSERT_NE(found, texts.end()) << key;
        EXPECT_GE(found->left, 0) << key;
        EXPECT_LE(found->right, kTestWidth) << key << ": on the screen";
    }
}

// On a 16:9 screen a square photo shows square: measured in pixels, red on
// the green background.
TEST_F(FlickrModeTest, ASquarePhotoShowsSquareOnAWideScreen) {
    std::vector<unsigned char> red;
    for (int i = 0; i < 240 * 240; ++i) red.insert(red.end(), {230, 20, 20, 255});
    ASSERT_TRUE(io::writePng(here.file("square.png"), 240, 240, red));
    std::ifstream in(here.file("square.png"), std::ios::binary);
    server.serve("/square.png", std::string(std::istreambuf_iterator<char>(in), {}), "image/png");
    tag("sky", {{"", "/square.png", ""}});
    // The display is told it has 1280 by 720 pixels, while the frames are drawn into a view of 640
    // by 360. Both are 16:9, so the photo's shape must be the same, at half the size.
    shows.first().display.screenWidth = 1280;
    shows.first().display.screenHeight = 720;
    FLICKR_Mode& m = start("sky");
    resizeView(640, 360);
    while (!(m.showsPicture() && m.pictureReady() && m.shownSlide().phase >= 1))
        shows.first().render();
    shows.first().render();
    const auto pixels = readPixels();
    Box box;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < kTestWidth; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kTestWidth + x) * 4];
            // Keeps only clearly red pixels. The photo's colour of 230, 20, 20 passes, while the
            // green background and the grey marks and white texts do not.
            if (p[0] < 180 || p[1] > 80 || p[2] > 80) continue;
            // A negative edge means that nothing was found yet, so the first red pixel sets left
            // and bottom whatever its place. Right and top need no such case, since any pixel is
            // greater than a negative start.
            if (box.left < 0 || x < box.left) box.left = x;
            box.right = std::max(box.right, x);
            if (box.bottom < 0 || y < box.bottom) box.bottom = y;
            box.top = std::max(box.top, y);
        }
    ASSERT_FALSE(box.empty());
    // Both edges belong to the box, hence the one added. A box from column 10 to column 12 is
    // three pixels across.
    const int across = box.right - box.left + 1, down = box.top - box.bottom + 1;
    EXPECT_NEAR(across, down, 2);
    // The photo's 240 rows are a third of the 720 the display has, so in a view of 360 rows it
    // takes up about 120.
    EXPECT_NEAR(down, 360 / 3, 3) << "240 of 720 rows: a third of the height";
}

// The texts read while still, at the largest text size on a small 16:9
// screen: the title card's tag name and date, the photo's title and its
// description lie within the viewport (each drawn text projected into it).
TEST_F(FlickrModeTest, CardAndSlideTextsStayOnASmallWideScreen) {
    // The tag has no space in it, so it cannot be broken between words and has to fit across the
    // card in one piece.
    const std::string longTag = "architectureandstreetphotography";
    const std::string title = "Sunset over the harbour seen from the old lighthouse on the northern pier";
    const std::string description = "A long exposure taken just after the sun went down, with the fishing boats "
                                    "coming back in and the lights of the town coming on one after another.";
    tag(longTag, {{title, "/a.jpg", description}});
    writeSetting("GLLayer_curFontScale", 205);
    FLICKR_Mode& m = start(longTag);
    resizeView(640, 360);
    m.slideView().setDrawUnderPhoto(true);  // every frame of the slide drawn, not copied
    // The clock's text is left out of the check by its content, since the test is about the card
    // and the slide only.
    const std::string status = timeText();
    int cardFrames = 0, slideFrames = 0;
    for (int frame = 0; frame < 400 && slideFrames < 20; ++frame) {
        std::vector<text_testing::DrawnText> drawn;
        text_testing::watchDrawnTexts([&](const text_testing::DrawnText& t) {
            if (t.text != status && t.text != "f1") drawn.push_back(t);
        });
        // The card's state is read before the frame is drawn, because it decides what that frame
        // shows. Only frames with the card at -32.5 or nearer count, which leaves out the part of
        // its flight where it is further away.
        const bool card = m.titleActive() && m.slideView().cardDistance() >= -32.5f;
        shows.first().render();
        text_testing::watchDrawnTexts(nullptr);
        const Slide& slide = m.shownSlide();
        // With a kept copy the texts would come out of a texture and never reach the watcher, so
        // only frames without one are counted as showing the slide's texts.
        const bool held = !m.titleActive() && m.showsPicture() && m.pictureReady() && slide.phase >= 1 && !m.slideView().heldFrame().kept();
        if (!card && !held) continue;
        (card ? cardFrames : slideFrames) += 1;
        // The tag bar, drawn last, runs along the top edge as it always has.
        ASSERT_GE(drawn.size(), 4u);
        // The four texts drawn last belong to the tag bar and may run past the edges, so they are
        // cut off before the check.
        drawn.resize(drawn.size() - 4);
        for (const auto& t : drawn) {
            SCOPED_TRACE(t.text);
            EXPECT_GE(t.left, 0);
            EXPECT_LE(t.right, 640);
        }
    }
    // Both counts have to be reached, otherwise the checks in the loop could pass without having
    // looked at a single text.
    EXPECT_GT(cardFrames, 10);
    EXPECT_GT(slideFrames, 0);
}

TEST_F(FlickrModeTest, NeverMoreThanSixTexturesAlive) {
    tag("sky", {{"one", "/a.jpg", ""}, {"two", "/b.png", ""}});
    tag("food", {{"f", "/a.jpg", ""}});
    start("sky;food");
    int most = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        shows.first().render();
        // The textures are counted in every tenth frame only. A held frame's copies live far
        // longer than that, as a hold lasts 500 frames.
        if (frame % 10 == 0) most = std::max(most, liveTextures());
    }
    // One background, two slides and three copies make six. The check is for exactly six, so it
    // also fails if the copies are no longer made.
    EXPECT_EQ(most, 6) << "the background, two slides, and the copies of a held frame, of its photo and of what surrounds it";
    shows.first().shutDown();
    EXPECT_EQ(liveTextures(), 0) << "stop gives every texture back";
}

namespace fs = std::filesystem;

// A TGA's header for `width` x `height` true-colour pixels.
std::string tgaHeader(int width, int height) {
    // The header is 18 bytes long and starts out all zero, which means no identification text, no
    // colour table and an origin at 0, 0. Only the bytes that matter here are then filled in.
    std::string bytes(18, '\0');
    bytes[2] = 2;  // uncompressed true colour
    // Sizes take two bytes each, the low one first. A width of 60000 becomes 96 and 234, since 234
    // * 256 + 96 = 60000. The largest size that fits is 65535.
    bytes[12] = static_cast<char>(width & 255);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 255);
    bytes[15] = static_cast<char>(height >> 8);
    // Byte 16 holds the bits of one pixel, and 24 of them are three bytes, which is what the pixel
    // data made from this header must supply.
    bytes[16] = 24;
    return bytes;
}

// A small true-colour TGA: `width` x `height` of one colour.
std::string tga(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    std::string bytes = tgaHeader(width, height);
    // TGA stores blue first, then green, then red, so the order is turned round here. An 8 by 4
    // picture comes to 18 + 8 * 4 * 3 = 114 bytes.
    for (int i = 0; i < width * height; ++i) bytes += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    return bytes;
}

// Makes the folders on the way first, so tests can name nested paths directly. An existing file is
// replaced as a whole, which is also how a stored record gets overwritten with broken bytes.
void write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class PhotoSourcesTest : public FlickrModeTest {
protected:
    // An empty name gives the folder itself with a slash at its end. The tests pass exactly this
    // text as the source, and its card still reads photos.
    std::string folder(const std::string& name) { return here.file("photos/" + name); }
    // A media RSS feed of `pictures` (title, path on the server).
    std::string pictureFeed(const std::string& title, const std::vector<std::pair<std::string, std::string>>& pictures) {
        // Titles go into the XML as they are, so a caller has to escape them itself, as the one
        // with &amp; does. Each item's description is derived from its name, which lets a test
        // tell whose text it got.
        std::string feed = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:media=\"http://search.yahoo.com/mrss/\">"
                           "<channel><title>" + title + "</title>\n";
        for (const auto& [name, path] : pictures)
            feed += "<item><title>" + name + "</title><description>About " + name +
                    "</description><media:content url=\"" + server.url(path) + "\" medium=\"image\"/></item>\n";
        return feed + "</channel></rss>\n";
    }
    std::vector<std::string> showRun(const std::string& source, std::size_t count);
    // The titles of the photos shown among `events` from `from`, up to the next card.
    static std::vector<std::string> turn(const Events& events, std::size_t from) {
        std::vector<std::string> titles;
        // Stops at the next card, so from must point behind the card that opens the turn. For card
        // photos, a, b, card sky a start at 1 gives a and b, and a start at 0 gives nothing.
        for (std::size_t i = from; i < events.size() && events[i].rfind("card ", 0) != 0; ++i) titles.push_back(events[i]);
        return titles;
    }
};

using Titles = std::multiset<std::string>;

TEST_F(PhotoSourcesTest, AFolderShowsItsGoodPicturesAndAFeedItsPictures) {
    const std::string jpeg = fixture("pictures/photo_240x180.jpg");
    write(folder("a.jpg"), jpeg);
    write(folder("nested/deeper/b.png"), fixture("pictures/top_red_bottom_green.png"));
    write(folder("c.TGA"), tga(8, 4, 200, 40, 40));
    write(folder(".hidden.jpg"), jpeg);
    write(folder(".hidden folder/h.jpg"), jpeg);
    write(folder("corrupt.jpg"), jpeg.substr(0, 200));
    write(folder("empty.jpg"), "");
    write(folder("notes.txt"), "not a picture");
    write(folder("huge.jpg"), fixture("pictures/huge_header.jpg"));
    // The header promises 60000 by 60000 pixels, which would take 10.8 billion bytes, but only
    // 1000 follow. Such a picture has to be turned down before memory for it is asked for.
    write(folder("huge.tga"), tgaHeader(60000, 60000) + std::string(1000, '\0'));
#ifndef _WIN32
    // The link leads from the nested folder back up to the folder of photos, so a walk that
    // followed it blindly would go round for ever or find the same pictures again.
    fs::create_directory_symlink("..", folder("nested/loop"));
    write(folder("caf\xE9.png"), fixture("pictures/top_red_bottom_green.png"));  // a name that is not UTF-8
#endif
    server.serve("/feed.xml", pictureFeed("Loopback &amp; pictures", {{"First", "/a.jpg"}, {"A page", "/page.jpg"}, {"Last", "/b.png"}}),
                 "application/rss+xml");
    FLICKR_Mode& m = start(folder("") + ";" + server.url("/feed.xml"));
    ASSERT_TRUE(m.anyLoaded());
    quickHolds = true;
#ifndef _WIN32
    // The byte E9 alone is not valid UTF-8, so the title carries the replacement character U+FFFD
    // in its place, written here as its three bytes.
    const Titles good{"a", "b", "c", "caf\xEF\xBF\xBD"};
#else
    const Titles good{"a", "b", "c"};
#endif
    // The folder's turn is its card and every good picture, so the feed's card comes at index 5
    // with four pictures and at index 4 with three.
    const std::size_t feedCard = 1 + good.size();
    std::map<std::string, std::string> descriptions;
    std::vector<std::string> events;
    for (int frame = 0; frame < 20000 && events.size() < feedCard + 4; ++frame) {
        const std::size_t before = events.size();
        // Asks for one event within a single frame, so the slide read just below is still the one
        // the event was about. A longer run could already have moved on to the next.
        const Events more = run(1, 1);
        events.insert(events.end(), more.begin(), more.end());
        if (events.size() > before && events.back().rfind("card ", 0) != 0)
            descriptions[events.back()] = m.shownSlide().description;
    }
    ASSERT_EQ(events.size(), feedCard + 4);
    EXPECT_EQ(events[0], "card photos") << "the folder's own name";
    EXPECT_EQ(Titles(events.begin() + 1, events.begin() + static_cast<std::ptrdiff_t>(feedCard)), good)
        << "hidden, empty, corrupt, huge and other files are never shown; the loop is walked once";
    EXPECT_EQ(events[feedCard], "card Loopback & pictures") << "the feed's own title";
    const std::vector<std::string> feedTurn = turn(events, feedCard + 1);
    EXPECT_EQ(Titles(feedTurn.begin(), feedTurn.end()), (Titles{"First", "Last"})) << "shuffled; a page is no picture: skipped";
    EXPECT_EQ(events[feedCard + 3], "card photos");
    // A picture without a date taken is dated by its file, as the clock writes dates.
    const platform::FileStatus png = platform::fileStatus(folder("nested/deeper/b.png"));
    // File times come in nanoseconds and the calendar function takes seconds, hence the division.
    EXPECT_EQ(descriptions["b"], dateText(platform::localTimeAt(png.modifiedNs / 1000000000)));
    EXPECT_EQ(descriptions["First"], "About First");
}

TEST_F(PhotoSourcesTest, ATurnShowsAtMostFiftyAndTheNextGoesOnWhereItStopped) {
    const std::string png = fixture("pictures/top_red_bottom_green.png");
    // Appended, not "p" + a temporary: MinGW's GCC 12 warns of that falsely (-Wrestrict).
    for (int i = 0; i < 60; ++i) write(folder(std::string("p").append(std::to_string(100 + i)) + ".png"), png);
    tag("sky", {{"s1", "/a.jpg", ""}});
    FLICKR_Mode& m = start(folder("") + ";sky");
    ASSERT_TRUE(m.anyLoaded());
    quickHolds = true;
    // One card, fifty photos, the sky card with its one photo, the folder's card again and the ten
    // photos left over make 64 events. The second turn therefore starts at index 54.
    const Events events = run(1 + 50 + 2 + 1 + 10, 200000);
    ASSERT_EQ(events.size(), 64u);
    EXPECT_EQ(events[0], "card photos");
    EXPECT_EQ(events[51], "card sky");
    EXPECT_EQ(events[52], "s1");
    EXPECT_EQ(events[53], "card photos");
    std::vector<std::string> folderPhotos = turn(events, 1);
    const std::vector<std::string> second = turn(events, 54);
    folderPhotos.insert(folderPhotos.end(), second.begin(), second.end());
    // Sixty different titles among sixty shown means that none came twice and none was left out.
    EXPECT_EQ(std::set<std::string>(folderPhotos.begin(), folderPhotos.end()).size(), 60u)
        << "the second turn shows the ten the first did not";
    std::vector<std::string> sorted = folderPhotos;
    std::sort(sorted.begin(), sorted.end());
    // The names all have the same length, so sorting them gives their numeric order. A shuffle of
    // sixty photos hits that order so rarely that the chance can be ignored.
    EXPECT_NE(folderPhotos, sorted) << "shuffled, not in the folder's order";
}

// One run of the saver over the folder, unpaced: the titles of its first `count` photos.
std::vector<std::string> PhotoSourcesTest::showRun(const std::string& source, std::size_t count) {
    start(source);
    quickHolds = true;
    std::vector<std::string> titles;
    // The frame limit ends a show that gets stuck. It then returns fewer titles than asked for, so
    // callers check the size before they use the result.
    for (int frame = 0; frame < 100000 && titles.size() < count; ++frame)
        for (const std::string& event : run(1, 1))
            if (event.rfind("card ", 0) != 0) titles.push_back(event);
    // Ending the show closes one run. What was shown carries over to the next start only through
    // the stored record, and the fixture's members are put back so the first photo of the next run
    // counts as new.
    shows.first().shutDown();
    lastShown = -1;
    wasCard = false;
    return titles;
}

TEST_F(PhotoSourcesTest, AFolderShowsEveryPhotoOnceAcrossRunsBeforeAnyAgain) {
    std::set<std::string> all;
    auto add = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const std::string name = "p" + std::to_string(1000 + i);
            write(folder(name + ".tga"), tga(4, 4, 200, 40, 40));
            all.insert(name);
        }
    };
    add(0, 300);
    std::vector<std::string> shown;
    for (int run = 1; run <= 11; ++run) {
        // Five runs of thirty have shown 150 of the 300 by now. The twenty new files have to join
        // the other 150, so this round grows to 320 photos.
        if (run == 6) add(300, 320);  // twenty more join the ones not yet shown
        const std::vector<std::string> titles = showRun(folder(""), 30);
        ASSERT_EQ(titles.size(), 30u) << "run " << run;
        shown.insert(shown.end(), titles.begin(), titles.end());
    }
    const std::set<std::string> firstTen(shown.begin(), shown.begin() + 300);
    EXPECT_EQ(firstTen.size(), 300u) << "ten runs of thirty: no photo twice";
    // The tenth run ends at 300, so the eleventh shows the last 20 of the round and then the first
    // 10 of a new one. 320 is where the two rounds meet.
    const std::set<std::string> round(shown.begin(), shown.begin() + 320);
    EXPECT_EQ(round, all) << "each of the 320 once before any again";
    const std::set<std::string> next(shown.begin() + 320, shown.end());
    EXPECT_EQ(next.size(), 10u) << "then a new round";
}

TEST_F(PhotoSourcesTest, ABrokenRecordOrAFolderThatChangesIsAFreshStartWithoutHarm) {
    for (int i = 0; i < 40; ++i) write(folder("p" + std::to_string(100 + i) + ".tga"), tga(4, 4, 40, 200, 40));
    const std::vector<std::string> first = showRun(folder(""), 10);
    ASSERT_EQ(first.size(), 10u);
    // The record belongs to the source as it is written in the setting, the slash at its end
    // included. A path spelled differently would lead to another record.
    const std::string record = shownRecordPath("folder " + folder(""));
    ASSERT_TRUE(platform::fileStatus(record).regular) << "written in the disk cache folder";
    // Words, a long run of equal bytes and an empty file stand for three kinds of damage. Each
    // replaces the record the run before it wrote, and the next run must still show its ten
    // photos.
    for (const std::string& bytes : {std::string("garbage"), std::string(100000, '\xFF'), std::string()}) {
        write(record, bytes);
        EXPECT_EQ(showRun(folder(""), 10).size(), 10u) << "a fresh start, no crash";
    }
    // Files come and go while the record is written: a photo shown earlier is
    // deleted, others are added, in the middle of a run.
    start(folder(""));
    quickHolds = true;
    std::vector<std::string> titles;
    for (int frame = 0; frame < 100000 && titles.size() < 20; ++frame) {
        for (const std::string& event : run(1, 1))
            if (event.rfind("card ", 0) != 0) titles.push_back(event);
        if (frame % 50 == 0) {
            // Frame 0 removes p110, frame 50 p120 and frame 100 p130, and frame 200 comes back to
            // p110. Removing a file that is already gone is no error for fs::remove, so the
            // repeats do nothing.
            fs::remove(folder("p1" + std::to_string(frame % 40 + 10) + ".tga"));
            write(folder("n" + std::to_string(frame) + ".tga"), tga(4, 4, 40, 40, 200));
        }
    }
    shows.first().shutDown();
    EXPECT_EQ(titles.size(), 20u);
    // The record was left empty by the last round of damage above, so finding entries in it proves
    // that this run wrote it again.
    EXPECT_FALSE(readShownRecord(record).empty()) << "a good record again";
}

TEST_F(PhotoSourcesTest, AFeedShowsItsWebPAndNeverFetchesAHeic) {
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 255);
    std::uint8_t* encoded = nullptr;
    // The encoder allocates the output itself and hands it over. It is copied into a string for
    // the server first and then given back with WebPFree. Each row of 16 pixels takes 64 bytes.
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 16, 16, 16 * 4, &encoded);
    server.serve("/web.webp", std::string(reinterpret_cast<const char*>(encoded), size), "image/webp");
    WebPFree(encoded);
    // The server answers on a thread of its own while the test reads the count, so the counter has
    // to be atomic.
    std::atomic<int> heicAsked{0};
    server.server.Get("/phone.heic", [&](const httplib::Request&, httplib::Response& response) {
        ++heicAsked;
        response.set_content(std::string(100, 'x'), "image/heic");
    });
    server.serve("/feed.xml", pictureFeed("Formats", {{"Phone", "/phone.heic"}, {"Web", "/web.webp"}}), "application/rss+xml");
    FLICKR_Mode& m = start(server.url("/feed.xml"));
    ASSERT_TRUE(m.anyLoaded());
    quickHolds = true;
    const Events events = run(4);
    EXPECT_EQ(events, (Events{"card Formats", "Web", "card Formats", "Web"}));
    // The size comes from the decoded picture, so 16 shows that the WebP really was read and not
    // only listed.
    EXPECT_EQ(m.shownSlide().picture.pictureWidth, 16);
    EXPECT_EQ(heicAsked, 0) << "a HEIC from the web is never fetched";
}

TEST_F(PhotoSourcesTest, ASourceWhosePicturesAllFailGivesWayToTheNext) {
    write(folder("broken.jpg"), "not a JPEG at all");
    // The file begins with the signature of a PNG and breaks off after it, so neither its name nor
    // its first bytes give it away, only decoding it does.
    write(folder("sub/broken.png"), "\x89PNG\r\n\x1a\nshort");
    server.serve("/pages.xml", pictureFeed("Pages", {{"One", "/page.jpg"}, {"Two", "/none.jpg"}}), "application/rss+xml");
    tag("sky", {{"s1", "/a.jpg", ""}});
    FLICKR_Mode& m = start(folder("") + ";" + server.url("/pages.xml") + ";sky");
    ASSERT_TRUE(m.anyLoaded());
    quickHolds = true;
    // A source whose pictures all fail still shows its card before the next one takes over. The
    // last event shows that it is not dropped for good but tried again in the next round.
    EXPECT_EQ(run(5), (Events{"card photos", "card Pages", "card sky", "s1", "card photos"}));
}

TEST_F(PhotoSourcesTest, WhenNoPictureOfAnySourceCanBeShownTheNoticeComes) {
    server.serve("/pages.xml", pictureFeed("Pages", {{"One", "/page.jpg"}}), "application/rss+xml");
    FLICKR_Mode& m = start(server.url("/pages.xml"));
    ASSERT_TRUE(m.anyLoaded()) << "the feed itself loaded";
    // That the feed has no usable picture is found out only by trying it, so anyLoaded starts out
    // true and turns false while the show runs.
    for (int frame = 0; frame < 5000 && m.anyLoaded(); ++frame) shows.first().render();
    EXPECT_FALSE(m.anyLoaded());
    EXPECT_TRUE(m.slideView().frame().notice);
}

TEST_F(PhotoSourcesTest, AFolderThatVanishesMidShowGivesWayToTheNext) {
    const std::string jpeg = fixture("pictures/photo_240x180.jpg");
    for (const char* name : {"one.jpg", "two.jpg", "three.jpg"}) write(folder(name), jpeg);
    tag("sky", {{"s1", "/a.jpg", ""}});
    FLICKR_Mode& m = start(folder("") + ";sky");
    const Events first = run(2);
    // The order is shuffled, so which photo comes first is not known. The expected title is
    // therefore taken from the slide that is shown.
    ASSERT_EQ(first, (Events{"card photos", m.shownSlide().title}));
    // A full hold means that its first frame, in which the next photo is asked for, has not come
    // yet. The folder thus vanishes before the loader can open another file from it.
    ASSERT_EQ(m.shownSlide().hold, kHoldFrames) << "the next photo not asked for yet";
    fs::remove_all(folder(""));
    quickHolds = true;
    EXPECT_EQ(run(2), (Events{"card sky", "s1"}));
}

// A camera's photo is shown shrunk to the screen: its texture holds what the
// screen shows (the next power of two), not the picture's own thousands of pixels.
TEST_F(PhotoSourcesTest, ALargePhotoIsSizedForTheScreenItIsShownOn) {
    struct Case {
        int width, height;
    };
    // One picture is wider than high and the other higher than wide, so each side gets its turn as
    // the one that limits the size on the screen.
    for (Case c : {Case{2400, 1600}, {1000, 2500}}) {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(c.width) * c.height * 4, 0x80);
        fs::create_directories(folder(""));
        ASSERT_TRUE(io::writePng(folder("large.png"), c.width, c.height, rgba));
        FLICKR_Mode& m = start(folder(""));
        ASSERT_TRUE(m.anyLoaded());
        std::vector<std::string> events;
        // Frames, not time: the loader may take a while (sanitizers) to decode it.
        for (int frame = 0; frame < 20000 && events.size() < 2; ++frame) {
            const Events more = run(1, 1);
            events.insert(events.end(), more.begin(), more.end());
        }
        ASSERT_EQ(events.size(), 2u) << "the card and the photo";
        const PictureTexture& picture = m.shownSlide().picture;
        EXPECT_EQ(picture.pictureWidth, c.width);
        EXPECT_EQ(picture.pictureHeight, c.height);
        const PhotoSlideView::Extent e = PhotoSlideView::photoExtent(c.width, c.height, shows.first().display.screenHeight);
        // The extent comes in units of which the screen is 24 high, so this is the number of
        // screen pixels to one unit.
        const float perUnit = static_cast<float>(shows.first().display.screenHeight) / 24;
        const float shownWidth = (e.right - e.left) * perUnit, shownHeight = (e.top - e.bottom) * perUnit;
        // The next power of two lies between the shown size and just under twice that size. Shown
        // 300 pixels wide, a photo gets a texture of 512, which is at least 300 and less than 600.
        EXPECT_GE(picture.width, shownWidth) << c.width << "x" << c.height << ": never enlarged on screen";
        EXPECT_GE(picture.height, shownHeight) << c.width << "x" << c.height;
        EXPECT_LT(picture.width, 2 * shownWidth) << c.width << "x" << c.height;
        EXPECT_LT(picture.height, 2 * shownHeight) << c.width << "x" << c.height;
        // The next picture is written under the same file name, so this show has to end before the
        // folder is opened anew.
        shows.first().shutDown();
    }
}

TEST_F(PhotoSourcesTest, AFolderWithNoPicturesAndAMissingOneLoadNothing) {
    write(folder("notes.txt"), "words");
    // A folder without a single picture and a path that does not exist are treated alike: neither
    // counts as loaded, so the mode starts with nothing to show.
    FLICKR_Mode& m = start(folder("") + ";" + here.file("missing"));
    EXPECT_FALSE(m.anyLoaded());
}
}  // namespace
