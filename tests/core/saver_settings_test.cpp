// The remembered values as the settings windows show and store them.
#include "core/saver_settings.h"

#include "core/setting_names.h"
#include "core/settings_store.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
// Points the settings at a temporary directory, writes raw settings files there and looks at them
// from two sides. SaverSettings::load() gives the values as the windows show them, brought into
// range, while peekSetting() gives what is really stored. store(before) writes just the fields
// that differ from the earlier load, so a stored value out of range survives until its field is
// changed.
class SaverSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { setSettingsDirectory(dir.file("tarvo")); }
    // The directory is shared by the whole program and would otherwise still name dir after dir
    // has been destroyed; TearDown runs before the fixture's members go.
    void TearDown() override { setSettingsDirectory(""); }
    std::string path() const { return dir.file("tarvo/settings"); }
    void writeFile(const std::string& text) {
        // An existing directory is no error here, so a test can call this again for its next case.
        std::filesystem::create_directory(dir.file("tarvo"));
        // Opening the stream empties the old file, so cases do not mix. The temporary stream
        // closes at the end of the statement, which puts the text on disk before load() reads it.
        std::ofstream(path(), std::ios::binary) << text;
    }
    TempDir dir;
};

TEST_F(SaverSettingsTest, ANewSystemShowsTheDefaultsAndOpeningWritesNothing) {
    EXPECT_EQ(SaverSettings::load(), SaverSettings::defaults());
    EXPECT_FALSE(std::filesystem::exists(path())) << "a look makes no settings file";
    const SaverSettings before = SaverSettings::load();
    EXPECT_TRUE(before.store(before));
    EXPECT_FALSE(std::filesystem::exists(path())) << "OK with nothing changed writes nothing";
}

TEST_F(SaverSettingsTest, ValuesAreReadAsTheSaverUsesThem) {
    struct Case {
        const char* file;
        SaverSettings expected;
    };
    SaverSettings stored;
    stored.mode = 2;
    stored.textPercent = 145;
    stored.digitRings = true;
    stored.textPanel = true;
    stored.rssColour = 3;
    stored.photoColour = 0;
    stored.batteryFullRate = true;
    // Fields not set here keep their defaults, which is what mode 9 and NULL_Mode_drawbg=2 must
    // give. The size 900 is cut to 200, but the colours 9 and 10 come back as 1 and 2: they wrap
    // and are not cut to the highest.
    SaverSettings clamped;
    clamped.textPercent = 200;
    clamped.rssColour = 1;
    clamped.photoColour = 2;
    const std::vector<Case> cases = {
        {"GLLayer_curModeType=2\nGLLayer_curFontScale=145\nNULL_Mode_drawbg=1\nRSS_Mode_drawbg=1\nRSS_Mode_rgbidx=3\n"
         "FLICKR_Mode_rgbidx=0\nGLLayer_batteryFullRate=1\n",
         stored},
        // What a hand-edited file may hold: a mode the saver starts as the clock, sizes the keys never reach.
        {"GLLayer_curModeType=9\nGLLayer_curFontScale=900\nNULL_Mode_drawbg=2\nRSS_Mode_rgbidx=9\nFLICKR_Mode_rgbidx=10\n", clamped},
        {"GLLayer_curModeType=-1\nGLLayer_curFontScale=-1\nRSS_Mode_rgbidx=-1\nFLICKR_Mode_rgbidx=-1\n", SaverSettings::defaults()},
    };
    for (const Case& c : cases) {
        writeFile(c.file);
        EXPECT_EQ(SaverSettings::load(), c.expected) << c.file;
    }
}

TEST_F(SaverSettingsTest, EachMonitorsModeIsReadAsARunReadsItAndWrittenOnlyWhenChanged) {
    // The file counts monitors from 1 and the array from 0, so GLLayer_monitorMode1 is
    // monitorModes[0].
    writeFile("GLLayer_monitorShows=1\nGLLayer_monitorMode1=2\nGLLayer_monitorMode2=3\nGLLayer_monitorMode3=7\n"
              "GLLayer_monitorMode4=-5\n");
    const SaverSettings before = SaverSettings::load();
    EXPECT_TRUE(before.eachMonitorItsOwn);
    EXPECT_EQ(before.monitorModes[0], 2);
    EXPECT_EQ(before.monitorModes[1], SaverSettings::kOff);
    EXPECT_EQ(before.monitorModes[2], 0) << "past Off: the clock";
    EXPECT_EQ(before.monitorModes[3], SaverSettings::kAsStartIn);
    EXPECT_EQ(before.monitorModes[4], SaverSettings::kAsStartIn) << "none stored";
    SaverSettings after = before;
    // This is GLLayer_monitorMode2, which goes from Off to 1. The stored 7 of the third monitor
    // was loaded as 0 and is 0 in both copies, so store() sees no change and leaves the 7.
    after.monitorModes[1] = 1;
    after.eachMonitorItsOwn = false;
    ASSERT_TRUE(after.store(before));
    EXPECT_EQ(peekSetting("GLLayer_monitorMode2"), 1);
    EXPECT_EQ(peekSetting("GLLayer_monitorShows"), 0);
    EXPECT_EQ(peekSetting("GLLayer_monitorMode3"), 7) << "left alone, as the file had it";
    EXPECT_FALSE(peekSetting("GLLayer_monitorMode5"));
}

TEST_F(SaverSettingsTest, OnlyTheValuesChangedAreWritten) {
    writeFile("GLLayer_curModeType=1\nGLLayer_curFontScale=45\n");
    const SaverSettings before = SaverSettings::load();
    // The stored 45 is raised to 50 on loading. Both copies then hold 50, which is why the 45 is
    // still in the file after store().
    EXPECT_EQ(before.textPercent, 50) << "shown within the window's range";
    SaverSettings after = before;
    after.photoColour = 7;
    ASSERT_TRUE(after.store(before));
    EXPECT_EQ(peekSetting(setting::kPhotoColour), 7);
    EXPECT_EQ(peekSetting(setting::kFontScale), 45) << "a value left alone keeps what the keys stored";
    EXPECT_FALSE(peekSetting(setting::kRssColour)) << "nor are defaults written for values not shown changed";

    // Another window changed the mode meanwhile; this one's OK does not undo it.
    writeSetting(setting::kModeType, 2);
    // The copy still holds mode 1 from the first load, as does before, so the mode counts as
    // unchanged and the 2 just written stays. Comparing with the file instead would put the 1
    // back.
    SaverSettings rings = before;
    rings.digitRings = true;
    ASSERT_TRUE(rings.store(before));
    EXPECT_EQ(peekSetting(setting::kModeType), 2);
    EXPECT_EQ(peekSetting(setting::kDefaultRings), 1);
}
}  // namespace
