// The saver window's messages: keys, ticks, closing rules, preview, creation failure.
#include "core/display_info.h"
#include "core/key_table.h"
#include "counting_mode.h"
#include "gl_test.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "shell/saver_proc.h"
#include "shell/show_set.h"

namespace {
// Each test plays the window system: it calls ScreenSaverProc with one message at a time and then
// looks at the saver's window, its shows and the log. No real timer is waited for, so a Timer
// message is exactly one tick. The modes are counting ones that write into the log, and the
// settings live in a directory of the test's own.
class SaverProcTest : public ::testing::Test {
protected:
    // Both come before any create(): Create already constructs a mode, so the factory and the
    // settings it starts from have to be in place by then.
    void SetUp() override {
        setSettingsDirectory(dir.path());
        useCountingModes(saver.shows, log);
    }
    // Destroy goes first, while the log and the settings directory can still be used. Some tests
    // have already sent Destroy, closed the saver or failed to create it, so Destroy has to bear
    // being sent again and finding no mode.
    void TearDown() override {
        ScreenSaverProc(saver, SaverMessage::Destroy);
        saver.shows.setModeFactory(nullptr);
        setSettingsDirectory("");
    }
    // May be called several times in one test, also straight after a saver that has closed. The
    // log is not reset, so tests that create more than once compare with counts taken after this
    // call.
    void create(SaverKind kind, bool preview = false) {
        resetSaverWindow(saver, kind, preview);
        ScreenSaverProc(saver, SaverMessage::Create);
    }
    // The order matters: members are destroyed in reverse, so the saver goes first, while the log
    // its modes write to and the directory still exist.
    TempDir dir;
    ModeLog log;
    Saver saver;
};

TEST_F(SaverProcTest, KeyUpEndsTheHeldStateAndThePressWaitsForATick) {
    create(SaverKind::Fullscreen);
    // This must leave nothing behind, or the next tick would act on a key that was never pressed.
    ScreenSaverProc(saver, SaverMessage::KeyUp, 'Q');  // a key-up without its key-down
    EXPECT_FALSE(saver.shows.first().keys.isDown('Q'));
    ScreenSaverProc(saver, SaverMessage::KeyDown, 'Q');
    EXPECT_TRUE(saver.shows.first().keys.isDown('Q'));
    ScreenSaverProc(saver, SaverMessage::KeyUp, 'Q');
    EXPECT_TRUE(saver.shows.first().keys.isDown('Q')) << "released, but not yet acted on";
    // Two ticks pass before the key has to be up. The state after the first is not checked, only
    // that Q closes nothing.
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_FALSE(saver.window.closing) << "a key other than Escape must not close the saver";
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_FALSE(saver.shows.first().keys.isDown('Q')) << "a press nobody took is gone a tick after its key-up";
}

// A key pressed and released between two ticks, as remote desktops, on-screen
// keyboards and fast typists send it: it acts at the next tick, once,
// however many times it came.
TEST_F(SaverProcTest, ATapBetweenTwoTicksActsOnce) {
    for (int taps : {1, 1000}) {
        // The round before switched to RSS, and the new mode's constructor stores its type as the
        // remembered one. Without this line the second round would start in RSS and R would have
        // nothing to switch to.
        writeSetting("GLLayer_curModeType", kDefaultModeType);
        create(SaverKind::Fullscreen);
        // Taken after create(), which constructs the starting mode; only what R adds is counted.
        const int constructed = log.constructed;
        for (int i = 0; i < taps; ++i) {
            ScreenSaverProc(saver, SaverMessage::KeyDown, 'R');
            ScreenSaverProc(saver, SaverMessage::KeyUp, 'R');
        }
        ScreenSaverProc(saver, SaverMessage::Timer);
        EXPECT_TRUE(saver.shows.first().fading()) << taps << " taps of R switch to the RSS mode";
        EXPECT_EQ(log.constructed, constructed + 1) << taps;
        // A press left over from the 1000 taps would show here as a further mode constructed.
        for (int tick = 0; tick < 5; ++tick) ScreenSaverProc(saver, SaverMessage::Timer);
        EXPECT_EQ(log.constructed, constructed + 1) << "once";
        ScreenSaverProc(saver, SaverMessage::Destroy);
    }
    create(SaverKind::Fullscreen);
    ScreenSaverProc(saver, SaverMessage::KeyDown, VK_ESCAPE_KEY);
    ScreenSaverProc(saver, SaverMessage::KeyUp, VK_ESCAPE_KEY);
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_TRUE(saver.window.closing) << "a tap of Escape ends the saver";
    ScreenSaverProc(saver, SaverMessage::Destroy);
    create(SaverKind::Foreign);
    ScreenSaverProc(saver, SaverMessage::KeyDown, VK_ESCAPE_KEY);
    ScreenSaverProc(saver, SaverMessage::KeyUp, VK_ESCAPE_KEY);
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_FALSE(saver.window.closing) << "in XScreenSaver's window keys end nothing";
}

// A KeyDown with no KeyUp before it is the keyboard's repeat. Page Up makes the text larger, so
// the font scale tells how often the key has acted: once for the press, once for the repeat, and
// not for the release.
TEST_F(SaverProcTest, AHeldKeyActsAgainOnEachRepeatOnly) {
    create(SaverKind::Fullscreen);
    const float start = saver.shows.first().curFontScale;
    ScreenSaverProc(saver, SaverMessage::KeyDown, VK_PRIOR_KEY);
    ScreenSaverProc(saver, SaverMessage::Timer);
    const float once = saver.shows.first().curFontScale;
    EXPECT_GT(once, start);
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(saver.shows.first().curFontScale, once) << "held without a repeat: no second action";
    ScreenSaverProc(saver, SaverMessage::KeyDown, VK_PRIOR_KEY);  // the keyboard's repeat
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_GT(saver.shows.first().curFontScale, once);
    const float twice = saver.shows.first().curFontScale;
    ScreenSaverProc(saver, SaverMessage::KeyUp, VK_PRIOR_KEY);
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(saver.shows.first().curFontScale, twice);
}

TEST_F(SaverProcTest, TickStepsTwoFramesDrawsAndPresentsOneAndHandsKeysOnce) {
    create(SaverKind::Fullscreen);
    ASSERT_TRUE(saver.window.timerRunning);
    // Taken before the tick, so that frames shown earlier do not count.
    const auto presented = platform::presentedFrames();
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(log.steps, 2);
    EXPECT_EQ(log.draws, 1) << "the tick's first frame is never seen: it is only stepped";
    EXPECT_EQ(platform::presentedFrames() - presented, 1u) << "only the tick's second frame is shown";
    EXPECT_EQ(log.keyCalls, 1);
}

// Nobody sees the screen (the monitor off, the window hidden): nothing is
// stepped or drawn, Escape still ends the saver, and when the screen is seen
// again the next tick draws at once.
TEST_F(SaverProcTest, UnseenTicksStepAndDrawNothingUntilTheScreenIsSeenAgain) {
    create(SaverKind::Fullscreen);
    ScreenSaverProc(saver, SaverMessage::Timer);
    const int steps = log.steps, draws = log.draws;
    const auto presented = platform::presentedFrames();
    platform::testing::setDisplayShown(false);
    // Had they run, these ticks would have added 100 steps and 50 frames.
    for (int tick = 0; tick < 50; ++tick) ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_TRUE(saver.window.unseen);
    EXPECT_EQ(log.steps, steps) << "the motion waits";
    EXPECT_EQ(log.draws, draws);
    EXPECT_EQ(platform::presentedFrames(), presented);
    // Pressed while unseen and not released: the press has to outlast the unseen tick and act at
    // the first seen one.
    ScreenSaverProc(saver, SaverMessage::KeyDown, 'R');
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_FALSE(saver.shows.first().fading()) << "other keys wait for the screen";
    platform::testing::setDisplayShown(true);
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_FALSE(saver.window.unseen);
    EXPECT_EQ(log.steps, steps + 2);
    EXPECT_EQ(platform::presentedFrames(), presented + 1) << "drawn again at the first tick it is seen";
    EXPECT_TRUE(saver.shows.first().fading()) << "and the key then acts";

    platform::testing::setDisplayShown(false);
    ScreenSaverProc(saver, SaverMessage::KeyDown, VK_ESCAPE_KEY);
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_TRUE(saver.window.closing) << "Escape ends an unseen saver";
    // TearDown does not touch this override, so the test takes it back itself; otherwise it would
    // reach into the tests that follow.
    platform::testing::setDisplayShown(std::nullopt);
}

// On battery every other tick is presented, each tick still stepping two
// frames, so the motion keeps its speed; the user may ask for every frame.
TEST_F(SaverProcTest, OnBatteryHalfTheTicksArePresentedUnlessTheUserAsksForAll) {
    platform::testing::setOnBattery(true);
    // -1 stands for a setting never written, which has to behave like 0. It comes first because a
    // value once written stays for the later rounds. Twenty ticks give 40 steps in each round, but
    // 10 frames shown for -1 and 0 and 20 for 1.
    for (int fullRate : {-1, 0, 1}) {
        if (fullRate >= 0) writeSetting("GLLayer_batteryFullRate", fullRate);
        create(SaverKind::Fullscreen);
        const int steps = log.steps;
        const auto presented = platform::presentedFrames();
        for (int tick = 0; tick < 20; ++tick) ScreenSaverProc(saver, SaverMessage::Timer);
        EXPECT_EQ(log.steps - steps, 40) << fullRate;
        EXPECT_EQ(platform::presentedFrames() - presented, fullRate == 1 ? 20u : 10u) << fullRate;
        ScreenSaverProc(saver, SaverMessage::Destroy);
    }
    platform::testing::setOnBattery(false);
    create(SaverKind::Fullscreen);
    const auto presented = platform::presentedFrames();
    for (int tick = 0; tick < 20; ++tick) ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(platform::presentedFrames() - presented, 20u) << "on mains every tick is presented";
    platform::testing::setOnBattery(std::nullopt);
}

// Escape is looked at between the tick's two frames: the first has been stepped, the second is
// never reached, and the mode is not handed the keys. Closing also stops the timer and destroys
// the mode at once, without waiting for Destroy.
TEST_F(SaverProcTest, EscapeClosesAfterOneFrameOfTheTick) {
    create(SaverKind::Windowed);
    ScreenSaverProc(saver, SaverMessage::KeyDown, VK_ESCAPE_KEY);
    const auto presented = platform::presentedFrames();
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(log.steps, 1);
    EXPECT_EQ(log.draws, 0);
    EXPECT_EQ(platform::presentedFrames(), presented) << "the second frame, the one shown, never comes";
    EXPECT_EQ(log.keyCalls, 0);
    EXPECT_TRUE(saver.window.closing);
    EXPECT_FALSE(saver.window.timerRunning);
    EXPECT_EQ(log.stopped, 1);
    EXPECT_EQ(log.alive(), 0);
    // A tick may still arrive after closing, when there is no mode left to step.
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(log.steps, 1) << "no frame after closing";
}

TEST_F(SaverProcTest, PointerClosesFullScreenOnlyAtTwentyPixelsFromTheFirstPosition) {
    create(SaverKind::Fullscreen);
    ScreenSaverProc(saver, SaverMessage::MouseMove, 500, 400);
    EXPECT_FALSE(saver.window.closing) << "the first position never closes";
    // Each axis is measured by itself, from (500, 400): +19 and -19 here, -19 and +19 next. The
    // straight distance is about 27 px and the jump between the two points 38 px along each axis,
    // yet neither closes. Then y = 420 is 20 px away and does.
    ScreenSaverProc(saver, SaverMessage::MouseMove, 519, 381);
    ScreenSaverProc(saver, SaverMessage::MouseMove, 481, 419);
    EXPECT_FALSE(saver.window.closing) << "19 px along both axes is ignored";
    ScreenSaverProc(saver, SaverMessage::MouseMove, 500, 420);
    EXPECT_TRUE(saver.window.closing);
}

TEST_F(SaverProcTest, ReferencePointNeverMoves) {
    create(SaverKind::Fullscreen);
    // Ten positions 2 px apart, the last at 118, which is 18 px from the first. If the reference
    // followed the pointer, each move would count as 2 px and the one to 120 would not close
    // either.
    for (int x = 100; x < 120; x += 2) ScreenSaverProc(saver, SaverMessage::MouseMove, x, 50);
    EXPECT_FALSE(saver.window.closing);
    ScreenSaverProc(saver, SaverMessage::MouseMove, 120, 50);
    EXPECT_TRUE(saver.window.closing) << "slow drifting accumulates";
}

TEST_F(SaverProcTest, WindowAndForeignRunsIgnoreThePointerAndSystemKeys) {
    for (SaverKind kind : {SaverKind::Windowed, SaverKind::Foreign}) {
        create(kind);
        ScreenSaverProc(saver, SaverMessage::MouseMove, 0, 0);
        // 300 px along both axes, far beyond the 20 that close a full-screen saver.
        ScreenSaverProc(saver, SaverMessage::MouseMove, 300, 300);
        ScreenSaverProc(saver, SaverMessage::MouseButton);
        ScreenSaverProc(saver, SaverMessage::SystemKey);
        ScreenSaverProc(saver, SaverMessage::FocusGained);
        ScreenSaverProc(saver, SaverMessage::FocusLost);
        EXPECT_FALSE(saver.window.closing);
        ScreenSaverProc(saver, SaverMessage::Close);
        EXPECT_TRUE(saver.window.closing) << "the close button still closes";
    }
}

TEST_F(SaverProcTest, FullScreenClosesOnButtonSystemKeyAndLostFocus) {
    for (SaverMessage message : {SaverMessage::MouseButton, SaverMessage::SystemKey, SaverMessage::FocusLost}) {
        create(SaverKind::Fullscreen);
        // Focus is gained first so that FocusLost is a real loss; the other two messages close
        // whether or not it matters to them.
        ScreenSaverProc(saver, SaverMessage::FocusGained);
        ScreenSaverProc(saver, message);
        EXPECT_TRUE(saver.window.closing);
    }
}


TEST_F(SaverProcTest, ContextThatCannotBeMadeLeavesNoTimerAndNoMode) {
    // Holds for the next context only, so it has to stand right before create().
    platform::testing::failNextContext();
    create(SaverKind::Fullscreen);
    EXPECT_FALSE(saver.window.timerRunning);
    // The mode is constructed before the context is known to work, but started only with one. On
    // failure it is destroyed again without having been started, and a Timer message that comes
    // all the same finds no mode and draws nothing.
    EXPECT_EQ(log.constructed, 1);
    EXPECT_EQ(log.started, 0);
    EXPECT_EQ(log.alive(), 0);
    EXPECT_EQ(saver.shows.first().currentMode(), nullptr);
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(log.draws, 0);
}

TEST_F(SaverProcTest, CreationTakesTheRefreshRateAndStartsTheMode) {
    create(SaverKind::Offscreen);
    EXPECT_EQ(saver.shows.first().display.refreshRate, 60) << "the offscreen display reports 0 Hz, which counts as 60";
    EXPECT_EQ(saver.window.timerPeriodMs, 15);
    EXPECT_EQ(log.started, 1);
}

// The period is 900 / Hz with the fraction cut off, not rounded: 85 Hz gives 10.58 and so 10, 120
// Hz gives 7.5 and so 7. A rate of 0 counts as 60, hence 15, and is never divided by.
TEST(TimerPeriod, IsNineTenthsOfARefreshInWholeMilliseconds) {
    struct Case {
        int hz, ms;
    };
    for (Case c : {Case{60, 15}, {75, 12}, {85, 10}, {100, 9}, {120, 7}, {1, 900}, {0, 15}})
        EXPECT_EQ(timerPeriod(c.hz), c.ms) << c.hz << " Hz";
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Has to be registered before RUN_ALL_TESTS. ProjectionTest counts on this size: it expects
    // its square centred at pixel 959.5, 539.5.
    addOffscreenWindowEnvironment(1920, 1080);
    return RUN_ALL_TESTS();
}
