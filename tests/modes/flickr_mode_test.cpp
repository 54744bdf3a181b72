// The photo mode driven frame by frame against a loopback photo feed host
// serving feeds shaped like the real one and small JPEGs.
#include "photo_show_fixture.h"
#include "platform/testing.h"
#include "shell/show_set.h"

#include <GL/glu.h>

namespace {
TEST_F(FlickrModeTest, EveryTagFailingShowsTheNoticeThenOneSwitch) {
    FLICKR_Mode& m = start("nothing;here");
    EXPECT_FALSE(m.anyLoaded);
    shows.first().keys.press(VK_RETURN_KEY);
    shows.first().keys.press(VK_LEFT_KEY);
    shows.first().handleKeys();
    for (int frame = 1; frame <= 100; ++frame) {
        shows.first().render();
        ASSERT_FALSE(shows.first().fading()) << frame;
    }
    shows.first().render();
    EXPECT_TRUE(shows.first().fading());
    Nimbra_Mode* pending = shows.first().pendingMode();
    for (int frame = 0; frame < 40; ++frame) shows.first().render();
    EXPECT_EQ(shows.first().pendingMode(), pending);
}

TEST_F(FlickrModeTest, OneTagOfThreeRunsRoundWithTheCardBetween) {
    tag("sky", {{"one", "/a.jpg", ""}, {"two", "/b.png", ""}, {"three", "/a.jpg", ""}});
    start("sky");
    EXPECT_EQ(run(12), (Events{"card sky", "one", "two", "three", "card sky", "two", "three", "one", "card sky",
                               "three", "one", "two"}));
}

TEST_F(FlickrModeTest, TagsShowInFileOrder) {
    tag("sky", {{"s1", "/a.jpg", ""}});
    tag("food", {{"f1", "/b.png", ""}});
    start("sky;food");
    EXPECT_EQ(run(5), (Events{"card sky", "s1", "card food", "f1", "card sky"}));
}

TEST_F(FlickrModeTest, FadesCountTheirFramesByRefreshRateAndTheHoldDoesNot) {
    tag("sky", {{"one", "/a.jpg", ""}, {"two", "/a.jpg", ""}});
    struct Case {
        int hz, in, out;
    };
    for (Case c : {Case{60, 49, 47}, Case{85, 68, 68}}) {
        shows.first().display.refreshRate = c.hz;
        FLICKR_Mode& m = start("sky");
        // The second photo: the first shares one frame with the title card, whose step is doubled.
        while (!(m.showPicture && m.pictureReady && m.pictureNumber == 2)) shows.first().render();
        int fadeIn = 1, held = 0, fadeOut = 0;  // the frame that brought the photo on already faded it in once
        Slide* slide = &m.slides[static_cast<std::size_t>(m.currentSlide)];
        while (m.showPicture) {
            float phase = slide->phase;
            int hold = slide->hold;
            shows.first().render();
            if (phase < 1) ++fadeIn;
            else if (hold > 0) ++held;
            else if (m.showPicture) ++fadeOut;
        }
        EXPECT_EQ(fadeIn, c.in) << c.hz;
        EXPECT_EQ(held, 500) << c.hz;
        EXPECT_NEAR(fadeOut, c.out, 1) << c.hz;
        shows.first().shutDown();
        wasCard = false;
        lastShown = -1;
    }
}

TEST(FlickrPhotoSize, FollowsTheSizeRuleAt1024x768) {
    struct Case {
        int w, h;
        float width, height;
    };
    for (Case c : {Case{240, 180, 7.5f, 5.625f}, {500, 375, 15.625f, 11.71875f}, {1000, 300, 28, 8.4f},
                   {1000, 750, 26.6667f, 20}, {300, 900, 6.6667f, 20}}) {
        auto e = FLICKR_Mode::photoExtent(c.w, c.h, 768);
        EXPECT_NEAR(e.right - e.left, c.width, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(e.top - e.bottom, c.height, 1e-3) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(e.left, -e.right);
    }
}

// A unit is 1/24 of the screen's height across and down alike, so a photo keeps its shape.
TEST(FlickrPhotoSize, KeepsItsShapeOnAWideScreen) {
    auto e = FLICKR_Mode::photoExtent(240, 240, 1080);
    EXPECT_FLOAT_EQ(e.right - e.left, 5.3333335f);
    EXPECT_FLOAT_EQ(e.top - e.bottom, 5.3333335f);
    e = FLICKR_Mode::photoExtent(1920, 1080, 1080);
    EXPECT_FLOAT_EQ(e.right - e.left, 28) << "the width limit holds";
    EXPECT_FLOAT_EQ(e.top - e.bottom, 15.75f);
}

TEST(FlickrDescription, CutsIntoAtMostFourLines) {
    std::string words;
    while (words.size() < 400) words += "word" + std::to_string(words.size() % 10) + " ";
    bool more = false;
    EXPECT_EQ(FLICKR_Mode::descriptionLines(words.substr(0, 120), more).size(), 3u);
    EXPECT_FALSE(more);
    auto lines = FLICKR_Mode::descriptionLines(words, more);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_TRUE(more);
    EXPECT_GT(lines[0].size(), 42u);
    EXPECT_EQ(lines[1][0], ' ') << "later lines begin with the space";
    EXPECT_EQ(FLICKR_Mode::descriptionLines(std::string(500, 'x'), more),
              std::vector<std::string>{std::string(42, 'x') + " ..."})
        << "a description without spaces is cut at the line's length";
    EXPECT_FALSE(more);
    lines = FLICKR_Mode::descriptionLines("a " + std::string(5000, 'y') + " b", more);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "a " + std::string(40, 'y') + " ...") << "so is a line holding one huge word";
}

TEST_F(FlickrModeTest, ArrowMarksTellWhatComesBeforeAndAfter) {
    tag("sky", {{"one", "/a.jpg", ""}, {"two", "/a.jpg", ""}, {"three", "/a.jpg", ""}});
    FLICKR_Mode& m = start("sky");
    auto marks = [&] {
        auto pixels = readPixels();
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
        while (!(m.showPicture && m.pictureReady && m.pictureNumber == photo &&
                 m.slides[static_cast<std::size_t>(m.currentSlide)].phase >= 1))
            shows.first().render();
        seen.push_back(marks());
    }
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
        std::size_t count = 0;
        for (std::size_t i = static_cast<std::size_t>(kTestWidth) * 4 * (kTestHeight / 8); i < a.size(); ++i)
            count += a[i] != b[i];
        return count;
    };
    for (int photo = 1; photo <= 2; ++photo) {
        auto held = [&] {
            const Slide& s = m.slides[static_cast<std::size_t>(m.currentSlide)];
            return m.showPicture && m.pictureReady && m.pictureNumber == photo && s.phase >= 1 && s.hold < 400;
        };
        for (int frame = 0; frame < 20000 && !held(); ++frame) shows.first().render();
        ASSERT_TRUE(held());
        m.drawUnderPhoto = true;
        shows.first().render();
        const auto everything = readPixels();
        m.drawUnderPhoto = false;
        m.stillFrame.forget();
        shows.first().render();
        EXPECT_EQ(differing(readPixels(), everything), 0u) << "photo " << photo << ", drawn around the photo";
        ASSERT_TRUE(m.stillFrame.kept());
        shows.first().render();
        EXPECT_EQ(differing(readPixels(), everything), 0u) << "photo " << photo << ", drawn from the copy";
    }
    // A new colour (F8) during the hold is not hidden behind the old copy.
    m.changeBackgroundColor();
    shows.first().render();
    const auto recoloured = readPixels();
    m.drawUnderPhoto = true;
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
    auto frame = [&] {
        shows.first().step();
        setView(0, 0, half, kTestHeight);
        shows.first().draw(0);
        setView(half, 0, half, kTestHeight / 2);
        shows.first().draw(1);
        return readPixels();
    };
    auto held = [&] {
        const Slide& s = m.slides[static_cast<std::size_t>(m.currentSlide)];
        return m.showPicture && m.pictureReady && s.phase >= 1 && s.hold < 400;
    };
    for (int i = 0; i < 20000 && !held(); ++i) frame();
    ASSERT_TRUE(held());
    m.drawUnderPhoto = true;
    const auto everything = frame();
    m.drawUnderPhoto = false;
    frame();  // each viewport keeps its copy
    const auto fromCopies = frame();
    // The status clock in the bottom corner of each viewport may tick: only the rows above it.
    std::size_t differing = 0;
    for (int y = kTestHeight / 8; y < kTestHeight; ++y)
        for (int x = 0; x < kTestWidth; ++x) {
            if (x >= half && (y < kTestHeight / 8 + kTestHeight / 16 || y >= kTestHeight / 2)) continue;
            const std::size_t at = (static_cast<std::size_t>(y) * kTestWidth + x) * 4;
            for (int c = 0; c < 3; ++c) differing += everything[at + c] != fromCopies[at + c];
        }
    EXPECT_EQ(differing, 0u);
    setView(0, 0, half, kTestHeight);
    EXPECT_TRUE(m.stillFrame.holds(m.view.stillKey, 0));
    EXPECT_FALSE(m.stillFrame.holds(m.view.stillKey, 1)) << "another viewport's copy is not this one's";
    setView(half, 0, half, kTestHeight / 2);
    EXPECT_TRUE(m.stillFrame.holds(m.view.stillKey, 1));
}

TEST_F(FlickrModeTest, AFileNameForAPictureHaltsTheShowAndReadsNoFile) {
    std::ofstream(here.file("local.jpg"), std::ios::binary) << fixture("pictures/photo_240x180.jpg");
    tag("sky", {{"local", "local_m.jpg", ""}});
    FLICKR_Mode& m = start("sky");
    // In the folder that holds the picture, so a loader that read files would find it.
    CurrentDir inside(here.path());
    run(1);
    for (int frame = 0; frame < 200; ++frame) shows.first().render();
    EXPECT_FALSE(m.pictureReady);
    EXPECT_EQ(m.slides[0].picture.textureId, 0u);
    EXPECT_EQ(m.slides[1].picture.textureId, 0u);
    EXPECT_EQ(m.slideStep, SlideStep::None) << "halted: no next step ever comes";
}

TEST_F(FlickrModeTest, AFailedDownloadDuringAHoldHaltsTheShow) {
    tag("sky", {{"good", "/a.jpg", ""}, {"broken", "/page.jpg", ""}, {"missing", "/none.jpg", ""}});
    FLICKR_Mode& m = start("sky");
    EXPECT_EQ(run(2), (Events{"card sky", "good"}));
    while (m.slides[static_cast<std::size_t>(m.currentSlide)].hold == 500) shows.first().render();
    EXPECT_TRUE(m.slideLoading) << "asked for in the hold's first frame, loading in the background";
    EXPECT_TRUE(m.pictureReady) << "the shown photo stays while the next one loads";
    for (int frame = 0; frame < 20000 && m.slideLoading; ++frame) shows.first().render();
    EXPECT_FALSE(m.pictureReady) << "the photo asked for in the hold's first frame was not a picture";
    for (int frame = 0; frame < 800; ++frame) shows.first().render();
    EXPECT_EQ(m.pictureNumber, 1);
    EXPECT_EQ(m.slideStep, SlideStep::None);
}

TEST_F(FlickrModeTest, KeysAreUsedUpAndF8StepsTheColour) {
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
    EXPECT_EQ(m.rgbidx, 0);
    std::int32_t stored = -1;
    readSetting("FLICKR_Mode_rgbidx", stored);
    EXPECT_EQ(stored, 0);
}

// Right and Left step through the source's photos at once (each fading), a
// paused photo stays as long as the pause lasts, and Enter opens a feed
// photo's page (web addresses only).
TEST_F(FlickrModeTest, RightLeftAndSpaceStepAndHoldThePhotos) {
    std::vector<std::string> opened;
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
    press(VK_LEFT_KEY);
    EXPECT_TRUE(run(1, kSoon, 3).empty()) << "nothing before the first";
    press(VK_RIGHT_KEY);
    EXPECT_EQ(run(1, kSoon, 3), (Events{"two"})) << "forward again through the same photos";

    press(VK_RETURN_KEY);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://photos.example/1"})) << "the photo's page";

    // Where the pause mark's first bar lies on the screen.
    auto markBrightness = [&] {
        GLdouble projection[16], modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        GLint viewport[4];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble x = 0, y = 0, z = 0;
        gluProject(14.65, -11.55, -30, modelview, projection, viewport, &x, &y, &z);
        const Rgba p = pixel(static_cast<int>(x), static_cast<int>(y));
        return p.r + p.g + p.b;
    };
    const int unpaused = markBrightness();
    press(VK_SPACE_KEY);
    ASSERT_TRUE(m.paused);
    EXPECT_TRUE(run(1, 3 * kHoldFrames).empty()) << "held while paused, far past its hold";
    EXPECT_GT(markBrightness(), unpaused + 150) << "a small mark says it is paused";
    EXPECT_EQ(m.slides[static_cast<std::size_t>(m.currentSlide)].title, "two");
    press(VK_RIGHT_KEY);
    EXPECT_EQ(run(1, kSoon, 3), (Events{"three"})) << "Right still steps while paused";
    EXPECT_TRUE(run(1, 3 * kHoldFrames).empty()) << "and the next photo is held too";
    press(VK_SPACE_KEY);
    EXPECT_FALSE(m.paused);
    EXPECT_EQ(run(1, kHoldFrames + kSoon), (Events{"four"})) << "going on after the rest of the hold";
    platform::testing::setUrlOpener(nullptr);
}

TEST_F(FlickrModeTest, StoredColourDefaultsAndRange) {
    for (auto [stored, expected] : {std::pair{-3, 5}, std::pair{-1, 5}, std::pair{13, 5}, std::pair{10, 2}, std::pair{2, 2}}) {
        writeSetting("FLICKR_Mode_rgbidx", stored);
        FLICKR_Mode m(shows.first());
        EXPECT_EQ(m.rgbidx, expected) << stored;
    }
}

TEST_F(FlickrModeTest, HelpKeepsItsSizeWhateverTheTextSize) {
    tag("sky", {{"one", "/a.jpg", ""}});
    FLICKR_Mode& m = start("sky");
    m.helpShown = true;
    std::vector<Box> boxes;
    for (float scale : {1.0f, 2.0f}) {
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
    text_testing::watchDrawnTexts(nullptr);
    for (const char* key : {"Right - Next Photo", "Left - Previous Photo", "Space - Pause", "Enter - Open Page",
                            "q - Code of the Page"}) {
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
    shows.first().display.screenWidth = 1280;
    shows.first().display.screenHeight = 720;
    FLICKR_Mode& m = start("sky");
    resizeView(640, 360);
    while (!(m.showPicture && m.pictureReady && m.slides[static_cast<std::size_t>(m.currentSlide)].phase >= 1))
        shows.first().render();
    shows.first().render();
    const auto pixels = readPixels();
    Box box;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < kTestWidth; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kTestWidth + x) * 4];
            if (p[0] < 180 || p[1] > 80 || p[2] > 80) continue;
            if (box.left < 0 || x < box.left) box.left = x;
            box.right = std::max(box.right, x);
            if (box.bottom < 0 || y < box.bottom) box.bottom = y;
            box.top = std::max(box.top, y);
        }
    ASSERT_FALSE(box.empty());
    const int across = box.right - box.left + 1, down = box.top - box.bottom + 1;
    EXPECT_NEAR(across, down, 2);
    EXPECT_NEAR(down, 360 / 3, 3) << "240 of 720 rows: a third of the height";
}

// The texts read while still, at the largest text size on a small 16:9
// screen: the title card's tag name and date, the photo's title and its
// description lie within the viewport (each drawn text projected into it).
TEST_F(FlickrModeTest, CardAndSlideTextsStayOnASmallWideScreen) {
    const std::string longTag = "architectureandstreetphotography";
    const std::string title = "Sunset over the harbour seen from the old lighthouse on the northern pier";
    const std::string description = "A long exposure taken just after the sun went down, with the fishing boats "
                                    "coming back in and the lights of the town coming on one after another.";
    tag(longTag, {{title, "/a.jpg", description}});
    writeSetting("GLLayer_curFontScale", 205);
    FLICKR_Mode& m = start(longTag);
    resizeView(640, 360);
    m.drawUnderPhoto = true;  // every frame of the slide drawn, not copied
    const std::string status = timeText();
    int cardFrames = 0, slideFrames = 0;
    for (int frame = 0; frame < 400 && slideFrames < 20; ++frame) {
        std::vector<text_testing::DrawnText> drawn;
        text_testing::watchDrawnTexts([&](const text_testing::DrawnText& t) {
            if (t.text != status && t.text != "f1") drawn.push_back(t);
        });
        const bool card = m.titleActive && m.titleZ >= -32.5f;
        shows.first().render();
        text_testing::watchDrawnTexts(nullptr);
        const Slide& slide = m.slides[static_cast<std::size_t>(m.currentSlide)];
        const bool held = !m.titleActive && m.showPicture && m.pictureReady && slide.phase >= 1 && !m.stillFrame.kept();
        if (!card && !held) continue;
        (card ? cardFrames : slideFrames) += 1;
        // The tag bar, drawn last, runs along the top edge as it always has.
        ASSERT_GE(drawn.size(), 4u);
        drawn.resize(drawn.size() - 4);
        for (const auto& t : drawn) {
            SCOPED_TRACE(t.text);
            EXPECT_GE(t.left, 0);
            EXPECT_LE(t.right, 640);
        }
    }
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
        if (frame % 10 == 0) most = std::max(most, liveTextures());
    }
    EXPECT_EQ(most, 6) << "the background, two slides, and the copies of a held frame, of its photo and of what surrounds it";
    shows.first().shutDown();
    EXPECT_EQ(liveTextures(), 0) << "stop gives every texture back";
}
}  // namespace
