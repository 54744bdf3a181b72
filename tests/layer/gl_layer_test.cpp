// The layer with counting modes: start-up settings, the fade of a switch frame
// by frame, the common keys, and which mode is alive when.
#include "core/key_table.h"
#include "shell/show_set.h"
#include "core/settings_store.h"
#include "counting_mode.h"
#include "gl_test.h"
#include "shell/gl_context.h"

namespace {
// Drives the first show's layer by hand, with modes that record their construction, start, stop
// and destruction in a shared log. A test writes settings if it needs them, calls start(), then
// alternates key ticks from press() with frames from render(), and compares the log, the stored
// settings and the pixels. A switch constructs the new mode at the key press but starts it only at
// the fade's midpoint, so many checks count frames.
class LayerTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        useCountingModes(shows, log);
        shows.first().keys.clear();
    }
    // The modes are shut down first, while the log and the base fixture's set-up still exist; the
    // factory is removed after that.
    void TearDown() override {
        shows.first().shutDown();
        shows.setModeFactory(nullptr);
        GlTest::TearDown();
    }
    // The ASSERT returns from this helper only, so a test carries on after a failed context
    // set-up, with the failure recorded.
    void start() {
        shows.first().startUp();
        ASSERT_TRUE(setupContext(shows));
    }
    std::int32_t setting(const std::string& name) {
        // No test expects -100, so a value that readSetting leaves untouched shows up as a
        // mismatch.
        std::int32_t value = -100;
        readSetting(name, value);
        return value;
    }
    // The cast holds because the counting factory makes the modes. Fetch the pointer again after a
    // fade's midpoint, since the old mode is destroyed there.
    CountingMode* current() { return static_cast<CountingMode*>(shows.first().currentMode()); }
    void press(int key) {
        shows.first().keys.press(key);
        shows.first().handleKeys();
    }
    // Declared before shows and so destroyed after it: the modes write to this log.
    ModeLog log;
    ShowSet shows;
};

TEST_F(LayerTest, FirstRunStartsTheDefaultModeAtNormalSize) {
    start();
    EXPECT_EQ(shows.first().curModeType, 0);
    EXPECT_EQ(shows.first().curFontScale, 1.0f);
    EXPECT_EQ(setting("GLLayer_curModeType"), 0);
    EXPECT_EQ(log.constructed, 1);
    EXPECT_EQ(log.started, 1);
    EXPECT_FALSE(current()->helpShown);
    EXPECT_FLOAT_EQ(shows.first().palette[1][2], 0.4078f);
    EXPECT_NE(shows.first().pictureLoader, nullptr);
}

TEST_F(LayerTest, TheLayerMakesAndDeletesItsFadeQuad) {
    start();
    // The id is kept because fadeQuadList() returns 0 once the objects are released.
    const GLuint list = shows.first().fadeQuadList();
    EXPECT_TRUE(glIsList(list));
    shows.first().releaseContextObjects();
    EXPECT_FALSE(glIsList(list));
    EXPECT_EQ(shows.first().fadeQuadList(), 0u);
}

TEST_F(LayerTest, StoredSettingsChooseModeAndScale) {
    struct Case {
        std::int32_t type, percent;
        ModeType expectedType;
        float expectedScale;
    };
    // A negative percent falls back to 1.0 while 0 is kept as 0.0. A negative type becomes 0, but
    // the unknown type 7 stays in curModeType although the mode made is of type 0.
    for (Case c : {Case{1, 95, 1, 0.95f}, {2, -5, 2, 1.0f}, {-3, 0, 0, 0.0f}, {7, 150, 7, 1.5f}}) {
        writeSetting("GLLayer_curModeType", c.type);
        writeSetting("GLLayer_curFontScale", c.percent);
        shows.first().startUp();
        EXPECT_EQ(shows.first().curModeType, c.expectedType) << c.type;
        EXPECT_EQ(current()->type(), c.expectedType == 7 ? 0 : c.expectedType) << "unknown types make the default mode";
        EXPECT_FLOAT_EQ(shows.first().curFontScale, c.expectedScale);
        shows.first().shutDown();
    }
}

TEST_F(LayerTest, NInTheDefaultModeDoesNothingAndKeepsTheModesKeysUncalled) {
    start();
    press('N');
    EXPECT_FALSE(shows.first().fading());
    EXPECT_EQ(log.keyCalls, 0);
    EXPECT_FALSE(shows.first().keys.pressed['N']) << "consumed";
    shows.first().handleKeys();
    EXPECT_EQ(log.keyCalls, 1) << "with no layer key down the mode gets the tick";
}

TEST_F(LayerTest, SwitchFadesOutOver101FramesSwapsInThe102ndAndEndsInThe202nd) {
    start();
    press('R');
    EXPECT_EQ(setting("GLLayer_curModeType"), 1) << "remembered at the key press";
    // The target mode already exists beside the old one, but log.started stays at 1 until the
    // swap.
    EXPECT_EQ(log.constructed, 2);
    std::vector<int> loadingFrames;
    for (int frame = 1; frame <= 101; ++frame) {
        shows.first().render();
        if (litCount() > 0) loadingFrames.push_back(frame);
        ASSERT_EQ(log.started, 1) << "frame " << frame;
        ASSERT_LT(shows.first().fadePosition(), 1.0f + 0.01f);
    }
    // Frame n is drawn with the fade at about (n - 1) * 0.01, so the loading text appears from
    // 0.97 to 1.00.
    EXPECT_EQ(loadingFrames, (std::vector<int>{98, 99, 100, 101}));
    shows.first().render();
    EXPECT_EQ(log.stopped, 1);
    EXPECT_EQ(log.destroyed, 1);
    EXPECT_EQ(log.started, 2);
    EXPECT_EQ(log.startedTypes.back(), 1);
    EXPECT_EQ(shows.first().curModeType, 1);
    // The way back takes as long: 101 frames out, the swap in frame 102, 99 more still fading, and
    // the end in frame 202.
    for (int frame = 103; frame <= 201; ++frame) {
        shows.first().render();
        ASSERT_TRUE(shows.first().fading()) << frame;
    }
    shows.first().render();
    EXPECT_FALSE(shows.first().fading());
    EXPECT_EQ(log.alive(), 1);
}

TEST_F(LayerTest, FadeDarkensWithProgress) {
    // The fade quad is black with alpha t: with blending, a white screen darkens step by step.
    start();
    current()->onDraw = [this] {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The fade quad's list serves as a full-screen shape: drawn in white by the mode, it is
        // then darkened by the layer's own fade.
        glLoadIdentity();
        glColor3f(1, 1, 1);
        glCallList(shows.first().fadeQuadList());
    };
    press('R');
    for (int frame = 1; frame <= 101; frame += 1) {
        shows.first().render();
        if (frame % 10 == 1) {
            // Checked at every tenth step: frame 1 gives 255, frame 51 gives 127.5 and frame 101
            // gives 0, each within 2 for rounding.
            EXPECT_NEAR(pixel(10, 10).r, 255 * (1 - (frame - 1) * 0.01), 2.0) << frame;
        }
    }
}

TEST_F(LayerTest, DefaultModeTargetShowsNoLoadingText) {
    writeSetting("GLLayer_curModeType", 1);
    start();
    press('N');
    for (int frame = 1; frame <= 101; ++frame) {
        shows.first().render();
        ASSERT_EQ(litCount(), 0) << frame;
    }
}

TEST_F(LayerTest, FThenRBeforeTheMidpointDropsTheUnstartedPhotoMode) {
    start();
    press('F');
    for (int i = 0; i < 50; ++i) shows.first().render();
    press('R');
    // The three are the default mode, the photo mode dropped here and the new target of type 1.
    EXPECT_EQ(log.constructed, 3);
    EXPECT_EQ(log.destroyed, 1) << "the photo mode went without start or stop";
    EXPECT_EQ(log.stopped, 0);
    EXPECT_EQ(shows.first().fadePosition(), 0.0f) << "the fade restarts";
    // A full 202 frames are needed because the second key set the fade back to 0.
    for (int i = 0; i < 202; ++i) shows.first().render();
    EXPECT_EQ(log.startedTypes, (std::vector<ModeType>{0, 1}));
    EXPECT_EQ(shows.first().curModeType, 1);
    EXPECT_FALSE(shows.first().fading());
}

TEST_F(LayerTest, FThenNKeepsFadingToThePhotoMode) {
    start();
    press('F');
    for (int i = 0; i < 50; ++i) shows.first().render();
    float position = shows.first().fadePosition();
    // The default mode is still current before the midpoint, so N asks for the type already shown
    // and leaves the pending switch alone.
    press('N');
    EXPECT_EQ(shows.first().fadePosition(), position);
    EXPECT_EQ(log.constructed, 2);
    for (int i = 0; i < 160; ++i) shows.first().render();
    EXPECT_EQ(shows.first().curModeType, 2);
}

TEST_F(LayerTest, PageDownTenTimesSavesTheTruncatedPercents) {
    start();
    std::vector<std::int32_t> saved;
    for (int i = 0; i < 11; ++i) {
        press(VK_NEXT_KEY);
        saved.push_back(setting("GLLayer_curFontScale"));
    }
    // Percents are truncated, not rounded: 0.95 as a float times 100 falls just under 95 and is
    // stored as 94. The tenth press lands just below 0.5, so the eleventh changes nothing and 49
    // repeats.
    EXPECT_EQ(saved, (std::vector<std::int32_t>{94, 89, 84, 79, 74, 69, 64, 59, 54, 49, 49}));
    EXPECT_LT(shows.first().curFontScale, 0.5f);
    EXPECT_EQ(log.keyCalls, 0);
}

TEST_F(LayerTest, PageUpStopsAbove2) {
    start();
    // The limit is tested before the step, so the 21st press still goes from about 2.0 to 2.05,
    // stored as 204; the next one is refused.
    for (int i = 0; i < 21; ++i) press(VK_PRIOR_KEY);
    EXPECT_EQ(setting("GLLayer_curFontScale"), 204);
    float top = shows.first().curFontScale;
    EXPECT_NEAR(top, 2.05f, 1e-4);
    press(VK_PRIOR_KEY);
    EXPECT_EQ(shows.first().curFontScale, top);
    EXPECT_EQ(setting("GLLayer_curFontScale"), 204);
}

TEST_F(LayerTest, ScaleZeroHidesTextAndPageUpRaisesIt) {
    writeSetting("GLLayer_curFontScale", 0);
    start();
    EXPECT_EQ(shows.first().curFontScale, 0.0f);
    // Zero lies below the point where Page Down stops, and is reached here through the stored
    // setting; Page Up still adds its usual 0.05.
    press(VK_PRIOR_KEY);
    EXPECT_FLOAT_EQ(shows.first().curFontScale, 0.05f);
    EXPECT_EQ(setting("GLLayer_curFontScale"), 5);
}

TEST_F(LayerTest, HelpTogglesAndASwitchHidesIt) {
    start();
    press(VK_F1_KEY);
    EXPECT_TRUE(current()->helpShown);
    shows.first().render();
    EXPECT_EQ(log.helpDraws, 1);
    press(VK_F1_KEY);
    EXPECT_FALSE(current()->helpShown);
    press(VK_F1_KEY);
    press('F');
    // The old mode is still current here, so its help goes at the key press and not at the swap.
    EXPECT_FALSE(current()->helpShown) << "a switch hides the old mode's help";
    for (int i = 0; i < 102; ++i) shows.first().render();
    EXPECT_EQ(current()->type(), 2);
    EXPECT_FALSE(current()->helpShown);
}

TEST_F(LayerTest, ModeAskingForASwitchFromItsStepStaysCurrentUntilTheMidpoint) {
    writeSetting("GLLayer_curModeType", 1);
    start();
    bool asked = false;
    current()->onStep = [&] {
        // The guard keeps the first accepted request; later steps ask no more.
        if (!asked) asked = shows.first().switchMode(0);
    };
    shows.first().render();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(shows.first().fading());
    EXPECT_FLOAT_EQ(shows.first().fadePosition(), 0.01f) << "that frame's fade step ran with t = 0";
    EXPECT_EQ(shows.first().curModeType, 1);
    // The comparison is with the mode still on screen, type 1, even though a fade to type 0 is
    // already running.
    EXPECT_FALSE(shows.first().switchMode(1)) << "asking for the current type is ignored";
}

TEST_F(LayerTest, OnlyOneLayerKeyActsPerTick) {
    start();
    // Page Down wins over R when both are down, and R stays pressed until the next handleKeys()
    // call.
    shows.first().keys.press(VK_NEXT_KEY);
    shows.first().keys.press('R');
    shows.first().handleKeys();
    EXPECT_FALSE(shows.first().fading());
    EXPECT_TRUE(shows.first().keys.isDown('R')) << "the second key waits for a later tick";
    shows.first().handleKeys();
    EXPECT_TRUE(shows.first().fading());
}

TEST_F(LayerTest, ShutDownDestroysCurrentAndPendingModes) {
    start();
    press('F');
    shows.first().shutDown();
    EXPECT_EQ(log.alive(), 0);
    // Just the started mode is stopped; the pending photo mode never started and is destroyed
    // without a stop.
    EXPECT_EQ(log.stopped, 1);
    EXPECT_EQ(shows.first().currentMode(), nullptr);
}
}  // namespace
