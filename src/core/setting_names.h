// setting_names.h: the names the saver's settings are stored under, in one
// place. They are the keys of the user's settings file: a misspelt name would
// silently start a new setting at its default, and a renamed one would lose
// what users saved under the old name.
#pragma once

#include <string>

namespace setting {
inline constexpr const char* kModeType = "GLLayer_curModeType";     // the mode to start in
inline constexpr const char* kFontScale = "GLLayer_curFontScale";   // text size in percent
inline constexpr const char* kDefaultRings = "NULL_Mode_drawbg";    // the default mode's digit rings
inline constexpr const char* kRssPanel = "RSS_Mode_drawbg";         // the RSS mode's text panel
inline constexpr const char* kRssColour = "RSS_Mode_rgbidx";        // the RSS mode's palette entry
inline constexpr const char* kPhotoColour = "FLICKR_Mode_rgbidx";   // the photo mode's palette entry
inline constexpr const char* kBatteryFullRate = "GLLayer_batteryFullRate";  // 1: every frame on battery too; else half

// Full screen over several monitors: 0 (or none stored) every monitor shows
// the same, 1 each monitor shows its own. Any other value counts as 0.
inline constexpr const char* kMonitorShows = "GLLayer_monitorShows";
inline constexpr int kEveryMonitorTheSame = 0, kEachMonitorItsOwn = 1;
// With each its own: the mode of the monitor at `place` from the left (1 the
// leftmost, up to kMonitorModes): 0 the clock (the default mode), 1 the RSS
// feeds, 2 the photos, 3 off (black). None stored, or a negative value: the
// mode kModeType remembers; a larger value: the clock. Monitors past the
// last place show what the last place's monitor shows.
inline constexpr int kMonitorModes = 16;
inline std::string monitorMode(int place) { return "GLLayer_monitorMode" + std::to_string(place); }
}  // namespace setting
