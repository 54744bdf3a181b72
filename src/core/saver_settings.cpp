/*
 * Carries the saver's settings between the store and the struct that a settings window edits.
 * load() starts from the defaults and replaces a field only where the stored number can be used,
 * bringing odd numbers into range on the way. store() compares each field with the copy passed as
 * `before` and writes those that changed. For that to work, the caller keeps the loaded struct
 * unchanged and edits another.
 */
#include "core/saver_settings.h"

#include "core/setting_names.h"
#include "core/settings_store.h"

#include <algorithm>

// As the saver's background quad draws them (the layer's palette).
const float kBackgroundPalette[kPaletteSize][3] = {
    {0.0f, 0.4784f, 0.7804f}, {0.3451f, 0.3412f, 0.4078f}, {1.0f, 0.4784f, 0.7804f}, {1.0f, 0.0f, 0.0f},
    {0.0f, 0.6118f, 1.0f},    {0.0f, 0.9f, 0.2f},          {0.2f, 0.2f, 0.2f},       {0.8843f, 1.0f, 0.1255f},
};

const char* const kBackgroundColourNames[kPaletteSize] = {"Ocean blue", "Slate", "Pink", "Red",
                                                         "Sky blue",   "Green", "Charcoal", "Lime"};

SaverSettings SaverSettings::load() {
    SaverSettings s;
    // A missing value reads as -1, which fails every test for 1 or for a number from 0 up, so such
    // a field ends at its default.
    auto stored = [](const char* name) { return peekSetting(name).value_or(-1); };
    // As the saver starts: any mode but the two feed modes is the clock.
    const std::int32_t mode = stored(setting::kModeType);
    s.mode = mode == 1 || mode == 2 ? mode : 0;
    // The keys step the size between 50 and 200 percent; an edited file may hold anything.
    if (const std::int32_t percent = stored(setting::kFontScale); percent >= 0)
        s.textPercent = std::clamp(percent, kMinTextPercent, kMaxTextPercent);
    s.digitRings = stored(setting::kDefaultRings) == 1;
    s.textPanel = stored(setting::kRssPanel) == 1;
    // A number past the palette wraps round: 13 % 8 is entry 5. A negative one is skipped, as its
    // remainder could be a negative index.
    if (const std::int32_t c = stored(setting::kRssColour); c >= 0) s.rssColour = c % kPaletteSize;
    if (const std::int32_t c = stored(setting::kPhotoColour); c >= 0) s.photoColour = c % kPaletteSize;
    s.batteryFullRate = stored(setting::kBatteryFullRate) == 1;
    s.eachMonitorItsOwn = stored(setting::kMonitorShows) == setting::kEachMonitorItsOwn;
    for (int place = 1; place <= kMonitors; ++place) {
        // As a run reads them: none stored or negative follows Start in; past Off, the clock.
        const std::int32_t m = peekSetting(setting::monitorMode(place)).value_or(kAsStartIn);
        // Places count from 1 and the array from 0. A stored -5 becomes kAsStartIn, 3 stays off,
        // and 7 becomes 0, the clock.
        s.monitorModes[static_cast<std::size_t>(place - 1)] = m < 0 ? kAsStartIn : m > kOff ? 0 : m;
    }
    return s;
}

bool SaverSettings::store(const SaverSettings& before) const {
    bool ok = true;
    auto put = [&](const char* name, std::int32_t now, std::int32_t was) {
        // The write stands before `&& ok`, so one failure does not keep the later values from
        // being written, yet the result stays false.
        if (now != was) ok = writeSetting(name, now) && ok;
    };
    put(setting::kModeType, mode, before.mode);
    // Clamped before the comparison: 250 counts as 200, and nothing is written if 200 was loaded.
    put(setting::kFontScale, std::clamp(textPercent, kMinTextPercent, kMaxTextPercent), before.textPercent);
    put(setting::kDefaultRings, digitRings ? 1 : 0, before.digitRings ? 1 : 0);
    put(setting::kRssPanel, textPanel ? 1 : 0, before.textPanel ? 1 : 0);
    put(setting::kRssColour, rssColour, before.rssColour);
    put(setting::kPhotoColour, photoColour, before.photoColour);
    put(setting::kBatteryFullRate, batteryFullRate ? 1 : 0, before.batteryFullRate ? 1 : 0);
    put(setting::kMonitorShows, eachMonitorItsOwn ? setting::kEachMonitorItsOwn : setting::kEveryMonitorTheSame,
        before.eachMonitorItsOwn ? setting::kEachMonitorItsOwn : setting::kEveryMonitorTheSame);
    for (int place = 1; place <= kMonitors; ++place) {
        const auto i = static_cast<std::size_t>(place - 1);
        if (monitorModes[i] != before.monitorModes[i]) ok = writeSetting(setting::monitorMode(place), monitorModes[i]) && ok;
    }
    return ok;
}
