// The default mode drawn for real: its spin timing, digit texts, keys, the
// frame-rate counter, and what it draws when names or the picture are missing.
#include "core/display_info.h"
#include "core/key_table.h"
#include "core/settings_store.h"
#include "gl_test.h"
#include "layer/gl_layer.h"
#include "modes/legacy_random.h"
#include "modes/mode_factory.h"
#include "modes/null_mode.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "shell/gl_context.h"
#include "shell/show_set.h"
#include "temp_dir.h"
#include "text/outline_font.h"

#include <cstdlib>

namespace {
// Runs the saver's shell with the default mode on a real GL context and looks at what comes out:
// pixels summed or measured, texts caught as they are drawn, settings read back. Names, clock,
// ticks and the URL opener are faked through platform hooks, which are set before the code that
// reads them runs and taken away afterwards. The two spin tests work on the mode's static function
// and its curve table alone, without the fixture.
class NullModeTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // The names are faked before the saver starts because the mode takes them as it starts; a
        // later change needs a restart, as in MissingNamesHideTheirLines.
        platform::testing::setUserName(std::optional<std::string>("alice"));
        platform::testing::setComputerName(std::optional<std::string>("WORKSTATION"));
        shows.setModeFactory(makeDisplayMode);
        shows.first().startUp();
        ASSERT_TRUE(setupContext(shows));
        resizeView(kTestWidth, kTestHeight);  // as the window's first size message does
        shows.first().keys.clear();
        shows.first().display.refreshRate = 85;
    }
    void TearDown() override {
        shows.first().shutDown();
        platform::testing::setUserName(std::nullopt);
        platform::testing::setComputerName(std::nullopt);
        platform::testing::setTickCount(std::nullopt);
        platform::testing::setUrlOpener(nullptr);
        GlTest::TearDown();
    }
    // The cast is unchecked and relies on the default mode being the current one. Ask again after
    // a restart: the reference belongs to the mode that ran before it.
    NULL_Mode& mode() { return *static_cast<NULL_Mode*>(shows.first().currentMode()); }
    std::int32_t setting(const std::string& name) {
        // No test expects -100, so a setting that was not read stands out instead of passing for
        // 0.
        std::int32_t value = -100;
        readSetting(name, value);
        return value;
    }
    // Sum of red over a box of the frame, in window pixels from the bottom left.
    long brightness(int x0, int y0, int x1, int y1) {
        auto pixels = readPixels();
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += pixels[(static_cast<std::size_t>(y) * kTestWidth + x) * 4];
        return sum;
    }
    ShowSet shows;
};

TEST(NullModeSpin, At85HzTheNameLineSpinsAfter230FramesForAbout306) {
    const float d = 100.0f / 85;
    float value = 90;
    int firstSpin = -1, spinning = 0, resetAt = -1;
    for (int frame = 1; frame <= 1000 && resetAt < 0; ++frame) {
        // Kept because spinDegrees takes the value by reference and sets it back to 90 once it has
        // passed 720.
        float before = value;
        float degrees = NULL_Mode::spinDegrees(value, 90);
        if (degrees != 0) {
            if (firstSpin < 0) firstSpin = frame;
            ++spinning;
        }
        if (before > 720) resetAt = frame;
        EXPECT_GE(degrees, -720.0f);
        value += d;
    }
    // The line turns while its value is between 360 and 720. Frame n sees 90 + (n - 1) * 100/85:
    // frame 230 sees 359.4 and frame 231 sees 360.6. Frame 536 still sees 719.4 and frame 537 sees
    // 720.6, which resets it, so frames 231 to 536 turn, 306 in all.
    EXPECT_EQ(firstSpin, 231) << "230 frames pass before the first turn";
    EXPECT_NEAR(spinning, 306, 1);
    EXPECT_GT(resetAt, firstSpin + 300);
    EXPECT_FLOAT_EQ(value, 90 + d) << "back at 90 after passing 720, then climbing again";
}

TEST(NullModeSpin, TurnsTwiceOneWayAndBackSmoothly) {
    // Halfway between 360 and 720, where the curve peaks: 0.99997 * 720 is 719.98 degrees. At the
    // ends the curve is about 0.0003 to 0.0004, some 0.3 degrees, so the turn starts and stops
    // without a visible jump.
    float middle = 540;
    EXPECT_NEAR(NULL_Mode::spinDegrees(middle, 0), -720, 1.0) << "two whole turns at the middle";
    float start = 360.5f, end = 719.5f;
    EXPECT_GT(NULL_Mode::spinDegrees(start, 0), -1);
    EXPECT_GT(NULL_Mode::spinDegrees(end, 0), -1);
    EXPECT_NEAR(bellCurve[128], 0.99997f, 1e-5);
    EXPECT_NEAR(bellCurve[0], 0.000335f, 1e-5);
    EXPECT_NEAR(bellCurve[255], 0.00038f, 1e-5);
}

TEST_F(NullModeTest, DigitTextsContinueTheProcessWideSequence) {
    // The start-up mode already drew its numbers; a new mode goes on from there.
    LegacyRandom expected;
    // A copy of the state, taken before the new mode draws its numbers, foretells them without
    // moving the shared sequence on.
    expected.state = processRandom().state;
    NULL_Mode second(shows.first());
    for (const auto& text : second.digitTexts()) {
        // Declarators are evaluated from left to right, which fixes which number is which; as
        // arguments of one call their order would be open.
        int r1 = expected.next(), r2 = expected.next(), r3 = expected.next(), r4 = expected.next();
        EXPECT_EQ(text, std::to_string(r3 * r4) + std::to_string(r1 * r2));
    }
    NULL_Mode third(shows.first());
    EXPECT_NE(third.digitTexts()[0], second.digitTexts()[0]);
    LegacyRandom fromStart;
    int r1 = fromStart.next(), r2 = fromStart.next(), r3 = fromStart.next(), r4 = fromStart.next();
    // The sequence starts 41, 18467, 6334, 26500: 6334 * 26500 = 167851000 comes first, then 41 *
    // 18467 = 757147.
    EXPECT_EQ(std::to_string(r3 * r4) + std::to_string(r1 * r2), "167851000757147") << "the first text of any run";
}

TEST_F(NullModeTest, ConstructorSavesTheTypeAndReadsTheRings) {
    // Any type but 0 will do here: it shows that the constructor itself writes the 0 read back
    // below.
    writeSetting("GLLayer_curModeType", 2);
    writeSetting("NULL_Mode_drawbg", 2);
    NULL_Mode off(shows.first());
    EXPECT_EQ(setting("GLLayer_curModeType"), 0);
    EXPECT_FALSE(off.ringsShown()) << "only 1 means on";
    writeSetting("NULL_Mode_drawbg", 1);
    NULL_Mode on(shows.first());
    EXPECT_TRUE(on.ringsShown());
    EXPECT_EQ(on.userName(), "alice");
    EXPECT_EQ(on.name(), "NULL_Mode");
}

TEST_F(NullModeTest, F6TogglesTheRingsAndSavesThem) {
    shows.first().keys.press(VK_F6_KEY);
    shows.first().handleKeys();
    EXPECT_TRUE(mode().ringsShown());
    EXPECT_EQ(setting("NULL_Mode_drawbg"), 1);
    shows.first().keys.press(VK_F6_KEY);
    shows.first().handleKeys();
    EXPECT_FALSE(mode().ringsShown());
    EXPECT_EQ(setting("NULL_Mode_drawbg"), 0);
}

TEST_F(NullModeTest, RingsDrawDigitsAroundTheViewer) {
    // A clock that stands still, so that only the rings can change the frame.
    platform::testing::setLocalTime(platform::LocalTime{2026, 12, 15, 10, 30, 15});
    shows.first().render();
    const long without = brightness(0, 0, kTestWidth, kTestHeight);
    mode().showRings(true);
    mode().faceRings();  // the first ring straight ahead
    shows.first().render();
    const long with = brightness(0, 0, kTestWidth, kTestHeight);
    mode().showRings(false);
    shows.first().render();
    // Exact equality is possible because the clock stands still and these few frames are far below
    // the 230 that pass before the name line turns.
    EXPECT_EQ(brightness(0, 0, kTestWidth, kTestHeight), without) << "nothing else changed between the frames";
    EXPECT_GT(with, without) << "the rings' digits add light";
    platform::testing::setLocalTime(std::nullopt);
}

TEST_F(NullModeTest, F4OpensTheHomePage) {
    std::vector<std::string> opened;
    platform::testing::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Set after the saver has started, so the address has to be looked up when the key is handled.
    setEnvironment("TARVO_HOME_PAGE_URL", "https://home.example/tarvo");
    shows.first().keys.press(VK_F4_KEY);
    shows.first().handleKeys();
    setEnvironment("TARVO_HOME_PAGE_URL", nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://home.example/tarvo"}));
}

TEST_F(NullModeTest, HelpRateIsZeroFirstThenFramesPerSecond) {
    platform::testing::setTickCount(1000000);
    mode().helpShown = true;
    shows.first().render();
    EXPECT_EQ(mode().motion().fps, 0) << "the first difference is the whole time since start";
    // These 89 frames share one tick, so they are counted without an update. The frame at 2999 ms
    // makes 90 and the one at 3000 ms makes 91; 91 / 3 is 30 in whole numbers, and the count
    // starts again from 0.
    for (int i = 0; i < 89; ++i) shows.first().render();
    EXPECT_EQ(mode().motion().fps, 0);
    platform::testing::setTickCount(1002999);
    shows.first().render();
    EXPECT_EQ(mode().motion().fps, 0) << "two whole seconds are not enough";
    platform::testing::setTickCount(1003000);
    shows.first().render();
    EXPECT_EQ(mode().motion().fps, 30) << "91 frames counted since the update, over three seconds";
    EXPECT_EQ(mode().motion().frameCount, 0);
}

TEST_F(NullModeTest, BackgroundIsTheEmbeddedPictureInPaletteEntryOne) {
    EXPECT_EQ(mode().backgroundTexture().width, 512);
    glLoadIdentity();
    // Calling the list leaves its colour, texture and blend state behind in the context, where the
    // queries below can read it.
    glCallList(mode().backgroundList());
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.3451f);
    EXPECT_FLOAT_EQ(colour[1], 0.3412f);
    EXPECT_FLOAT_EQ(colour[2], 0.4078f);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), mode().backgroundTexture().textureId);
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "the opaque picture is drawn unblended; the texts after it blend";
    shows.first().render();
    auto centre = pixel(kTestWidth / 2, 40);
    EXPECT_GT(centre.r, 25) << "the tinted picture fills the screen";
    // The tint's red of 0.3451 lets even a white texel reach just 88 of 255, so a brighter pixel
    // means that the tint was not applied.
    EXPECT_LT(centre.r, 90);
}

// The name's letters keep their proportions on a 16:9 screen: its lit pixels,
// found where the drawn name lands, are as wide for their height as on a 4:3
// screen as high.
TEST_F(NullModeTest, TheNameKeepsItsProportionsOnAWideScreen) {
    mode().faceLines();
    std::vector<double> ratios;
    for (int width : {480, 640}) {
        resizeView(width, 360);
        // Declared anew for each width, so that a name not drawn this time can't pass with the
        // last one's position.
        text_testing::DrawnText name;
        text_testing::watchDrawnTexts([&](const text_testing::DrawnText& t) {
            if (t.text == "alice") name = t;
        });
        mode().faceLines();
        shows.first().render();
        // Taken away before the local variable that the callback writes to goes out of scope.
        text_testing::watchDrawnTexts(nullptr);
        ASSERT_EQ(name.text, "alice");
        const auto pixels = readPixels();
        Box box;
        for (int y = static_cast<int>(name.bottom) - 1; y <= static_cast<int>(name.top) + 1; ++y)
            for (int x = static_cast<int>(name.left) - 1; x <= static_cast<int>(name.right) + 1; ++x) {
                if (pixels[(static_cast<std::size_t>(y) * kTestWidth + x) * 4] < 100) continue;  // the background stays below
                if (box.left < 0 || x < box.left) box.left = x;
                box.right = std::max(box.right, x);
                if (box.bottom < 0 || y < box.bottom) box.bottom = y;
                box.top = std::max(box.top, y);
            }
        ASSERT_FALSE(box.empty()) << width;
        // Both edges are lit pixels, hence the + 1: from 10 to 19 is ten wide.
        ratios.push_back(double(box.right - box.left + 1) / (box.top - box.bottom + 1));
    }
    EXPECT_NEAR(ratios[1], ratios[0], ratios[0] * 0.02) << "4:3 " << ratios[0] << ", 16:9 " << ratios[1];
}

TEST_F(NullModeTest, MissingNamesHideTheirLines) {
    // Bottom left holds the computer name; the top line the user name.
    const int x0 = 0, x1 = kTestWidth / 5, y0 = 0, y1 = kTestHeight / 12;
    const int ux0 = kTestWidth / 3, ux1 = 2 * kTestWidth / 3, uy0 = kTestHeight / 2 + 20, uy1 = kTestHeight / 2 + 70;
    mode().faceLines();
    shows.first().render();
    long hostShown = brightness(x0, y0, x1, y1), userShown = brightness(ux0, uy0, ux1, uy1);

    // An empty optional stands for a name that can't be had, and it takes effect with the restart
    // below.
    platform::testing::setUserName(std::optional<std::string>());
    platform::testing::setComputerName(std::optional<std::string>());
    shows.first().shutDown();
    shows.first().startUp();
    shows.first().startCurrentMode();
    NULL_Mode* bare = &mode();
    bare->faceLines();
    EXPECT_FALSE(bare->showsComputerName());
    EXPECT_EQ(bare->userName(), "");
    shows.first().render();
    // Less, not zero: the background still lights the box when the line is gone.
    EXPECT_LT(brightness(x0, y0, x1, y1), hostShown);
    EXPECT_LT(brightness(ux0, uy0, ux1, uy1), userShown);
}
}  // namespace
