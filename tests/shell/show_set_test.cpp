// Each monitor its own show: which show each monitor gets, the modes they
// start in (read without side effects), the keys and Tab, monitors that go
// and come back, and the outcomes of bad input (16 monitors and more, a mode
// out of range, a setting for a monitor that is not there, a 1x1 monitor, a
// monitor gone between stepping and drawing).
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "counting_mode.h"
#include "gl_test.h"
#include "modes/mode_factory.h"
#include "platform/window.h"
#include "shell/saver_proc.h"
#include "shell/show_set.h"

#include <fstream>
#include <sstream>

namespace {
// A monitor `width` x `height` at `left` on the desktop, drawn into the test's
// window at its lower left (surface 0, or `surface`).
platform::Viewport monitor(int left, int width = 320, int height = 240, int surface = 0) {
    platform::Viewport v;
    v.width = width;
    v.height = height;
    v.left = left;
    v.surface = surface;
    return v;
}

class ShowSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        setSettingsDirectory(dir.path());
        useCountingModes(saver.shows, log);
    }
    void TearDown() override {
        ScreenSaverProc(saver, SaverMessage::Destroy);
        saver.shows.setModeFactory(nullptr);
        setSettingsDirectory("");
    }
    void create() {
        resetSaverWindow(saver, SaverKind::Fullscreen, false);
        ScreenSaverProc(saver, SaverMessage::Create);
        ASSERT_TRUE(saver.window.timerRunning);
    }
    std::string settingsFile() const {
        std::ifstream in(settingsFilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    ModeType shownType(std::size_t show) {
        return static_cast<CountingMode*>(saver.shows.show(show).currentMode())->type();
    }
    CountingMode& mode(std::size_t show) { return *static_cast<CountingMode*>(saver.shows.show(show).currentMode()); }
    TempDir dir;
    ModeLog log;
    Saver saver;
};

TEST_F(ShowSetTest, EveryMonitorTheSameIsOneShowInEveryViewport) {
    writeSetting(setting::kModeType, kPhotoModeType);
    create();
    layOutViews(saver, {monitor(0), monitor(320), monitor(640)});
    EXPECT_FALSE(saver.shows.eachItsOwn());
    EXPECT_EQ(saver.shows.size(), 1u);
    ASSERT_EQ(saver.shows.assignment().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(saver.shows.assignment()[static_cast<std::size_t>(i)].show, 0u);
        EXPECT_EQ(saver.shows.assignment()[static_cast<std::size_t>(i)].view, i);
    }
    EXPECT_EQ(shownType(0), kPhotoModeType);
    EXPECT_FALSE(saver.shows.first().manyShows);
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(log.steps, 2) << "one show, stepped once a frame";
    EXPECT_EQ(log.draws, 3) << "and drawn into each viewport";
}

// The modes stored per place from the left, and what each outcome is when
// the stored value is missing, negative or out of range, or names a monitor
// that is not there; reading them writes nothing.
TEST_F(ShowSetTest, EachMonitorStartsInTheModeStoredForItsPlaceWithoutWritingAnything) {
    writeSetting(setting::kModeType, kRssModeType);
    writeSetting(setting::kMonitorShows, setting::kEachMonitorItsOwn);
    writeSetting(setting::monitorMode(1), kPhotoModeType);
    writeSetting(setting::monitorMode(2), 99);  // out of range: the clock
    writeSetting(setting::monitorMode(3), -1);  // the remembered mode
    writeSetting(setting::monitorMode(4), kOffModeType);
    writeSetting(setting::monitorMode(6), kPhotoModeType);  // no sixth monitor: nothing
    const std::string before = settingsFile();
    create();
    // Listed out of order: the places are from the left.
    layOutViews(saver, {monitor(960), monitor(-320), monitor(320), monitor(0), monitor(640)});
    ASSERT_EQ(saver.shows.size(), 5u);
    EXPECT_TRUE(saver.shows.first().manyShows);
    const std::vector<std::size_t> showOfView = {4, 0, 2, 1, 3};
    for (std::size_t i = 0; i < showOfView.size(); ++i) EXPECT_EQ(saver.shows.assignment()[i].show, showOfView[i]) << i;
    EXPECT_EQ(shownType(0), kPhotoModeType);
    EXPECT_EQ(shownType(1), kDefaultModeType);
    EXPECT_EQ(shownType(2), kRssModeType);
    EXPECT_EQ(shownType(3), kOffModeType);
    EXPECT_EQ(shownType(4), kRssModeType) << "no setting of its own: the remembered mode";
    EXPECT_EQ(log.constructed, 5);
    EXPECT_EQ(log.started, 5);
    // CountingMode's constructor writes the remembered type, as real modes'
    // rememberMode would: only through the show, and only when it changed.
    EXPECT_EQ(settingsFile(), before) << "start-up and layout read the settings without writing";
}

TEST_F(ShowSetTest, RealModesOfEachMonitorWriteNothingWhenTheyStart) {
    saver.shows.setModeFactory(makeDisplayMode);
    writeSetting(setting::kMonitorShows, setting::kEachMonitorItsOwn);
    writeSetting(setting::monitorMode(1), kDefaultModeType);
    writeSetting(setting::monitorMode(2), 7);
    const std::string before = settingsFile();
    create();
    layOutViews(saver, {monitor(0), monitor(320)});
    EXPECT_EQ(saver.shows.size(), 2u);
    EXPECT_EQ(saver.shows.show(1).curModeType, kDefaultModeType);
    EXPECT_EQ(settingsFile(), before);
    // A key that switches a monitor's mode is the user's choice: stored for that monitor alone.
    saver.shows.keyShow().keys.press('R');
    saver.shows.handleKeys();
    EXPECT_EQ(peekSetting(setting::monitorMode(1)).value_or(-5), kRssModeType);
    EXPECT_EQ(peekSetting(setting::monitorMode(2)).value_or(-5), 7);
    EXPECT_FALSE(peekSetting(setting::kModeType).has_value());
}

// R acts on the show that has the keys; Tab hands them to the next
// monitor's, round to the first; the help tells of Tab.
TEST_F(ShowSetTest, KeysActOnOneMonitorAndTabMovesThemOn) {
    writeSetting(setting::kMonitorShows, setting::kEachMonitorItsOwn);
    create();
    layOutViews(saver, {monitor(0), monitor(320)});
    ASSERT_EQ(saver.shows.size(), 2u);
    EXPECT_EQ(&saver.shows.keyShow(), &saver.shows.show(0)) << "no pointer position known: the leftmost";
    ScreenSaverProc(saver, SaverMessage::KeyDown, 'R');
    ScreenSaverProc(saver, SaverMessage::KeyUp, 'R');
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_TRUE(saver.shows.show(0).fading());
    EXPECT_FALSE(saver.shows.show(1).fading());
    ScreenSaverProc(saver, SaverMessage::KeyDown, VK_TAB_KEY);
    ScreenSaverProc(saver, SaverMessage::KeyUp, VK_TAB_KEY);
    EXPECT_EQ(&saver.shows.keyShow(), &saver.shows.show(1));
    ScreenSaverProc(saver, SaverMessage::KeyDown, 'F');
    ScreenSaverProc(saver, SaverMessage::KeyUp, 'F');
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_TRUE(saver.shows.show(1).fading());
    EXPECT_NE(saver.shows.show(1).pendingMode(), nullptr);
    ScreenSaverProc(saver, SaverMessage::KeyDown, VK_TAB_KEY);
    EXPECT_EQ(&saver.shows.keyShow(), &saver.shows.show(0)) << "round to the first";
}

// The right monitor goes and comes back: its show stands still meanwhile and
// goes on as it was; the left one's mode is never made again and goes on.
TEST_F(ShowSetTest, AMonitorThatComesBackGetsItsShowAgainAndTheOtherGoesOn) {
    writeSetting(setting::kMonitorShows, setting::kEachMonitorItsOwn);
    create();
    layOutViews(saver, {monitor(0), monitor(320)});
    Nimbra_Mode* left = saver.shows.show(0).currentMode();
    Nimbra_Mode* right = saver.shows.show(1).currentMode();
    for (int tick = 0; tick < 3; ++tick) ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(mode(0).stepsHere, 6);
    EXPECT_EQ(mode(1).stepsHere, 6);
    layOutViews(saver, {monitor(0)});
    for (int tick = 0; tick < 3; ++tick) ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(mode(0).stepsHere, 12);
    EXPECT_EQ(mode(1).stepsHere, 6) << "a show without its monitor stands still";
    EXPECT_FALSE(saver.shows.first().manyShows) << "one monitor: no Tab in the help";
    layOutViews(saver, {monitor(0), monitor(320)});
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(saver.shows.show(0).currentMode(), left);
    EXPECT_EQ(saver.shows.show(1).currentMode(), right) << "its own show again";
    EXPECT_TRUE(saver.shows.first().manyShows);
    EXPECT_EQ(mode(0).stepsHere, 14);
    EXPECT_EQ(mode(1).stepsHere, 8);
    EXPECT_EQ(log.constructed, 2);
    EXPECT_FALSE(saver.shows.show(0).fading());
}

// Sixteen places have a show of their own; a seventeenth monitor shows what
// the sixteenth does. A 1x1 monitor, and a monitor whose surface has gone
// between its layout and the frame, are drawn (or skipped) without harm.
TEST_F(ShowSetTest, SixteenShowsAtMostAndOddMonitorsAreHarmless) {
    writeSetting(setting::kMonitorShows, setting::kEachMonitorItsOwn);
    create();
    std::vector<platform::Viewport> views;
    for (int i = 0; i < 17; ++i) views.push_back(monitor(i * 100, 100, 80));
    layOutViews(saver, views);
    EXPECT_EQ(saver.shows.size(), 16u);
    EXPECT_EQ(saver.shows.assignment()[15].show, 15u);
    EXPECT_EQ(saver.shows.assignment()[16].show, 15u);
    EXPECT_EQ(saver.shows.assignment()[16].view, 1);
    ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_EQ(log.draws, 17);

    // One pixel, and a surface no window has (its monitor gone since the layout).
    layOutViews(saver, {monitor(0, 1, 1), monitor(100, 320, 240, 7)});
    const int draws = log.draws;
    ScreenSaverProc(saver, SaverMessage::Timer);
#ifndef _WIN32
    // On Windows every monitor's viewport is part of the one window: no surface goes.
    EXPECT_EQ(log.draws, draws + 1) << "the gone monitor's frame is skipped";
#else
    EXPECT_EQ(log.draws, draws + 2);
#endif
    EXPECT_FALSE(saver.window.closing);
}

// Real modes on a monitor of one pixel and a portrait one at the largest
// text size: frames come, nothing breaks.
TEST_F(ShowSetTest, RealModesOnAOnePixelAndAPortraitMonitor) {
    saver.shows.setModeFactory(makeDisplayMode);
    writeSetting(setting::kMonitorShows, setting::kEachMonitorItsOwn);
    writeSetting(setting::kFontScale, 205);
    create();
    layOutViews(saver, {monitor(0, 1, 1), monitor(1, 240, 427)});
    for (int tick = 0; tick < 5; ++tick) ScreenSaverProc(saver, SaverMessage::Timer);
    EXPECT_FALSE(saver.window.closing);
    EXPECT_EQ(saver.shows.show(0).display.screenHeight, 1);
    EXPECT_EQ(saver.shows.show(1).display.screenHeight, 427);
}
}  // namespace
