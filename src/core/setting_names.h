// setting_names.h: the names the saver's settings are stored under, in one
// place. They are the keys of the user's settings file: a misspelt name would
// silently start a new setting at its default, and a renamed one would lose
// what users saved under the old name.
#pragma once

namespace setting {
inline constexpr const char* kModeType = "GLLayer_curModeType";     // the mode to start in
inline constexpr const char* kFontScale = "GLLayer_curFontScale";   // text size in percent
inline constexpr const char* kDefaultRings = "NULL_Mode_drawbg";    // the default mode's digit rings
inline constexpr const char* kRssPanel = "RSS_Mode_drawbg";         // the RSS mode's text panel
inline constexpr const char* kRssColour = "RSS_Mode_rgbidx";        // the RSS mode's palette entry
inline constexpr const char* kPhotoColour = "FLICKR_Mode_rgbidx";   // the photo mode's palette entry
inline constexpr const char* kBatteryFullRate = "GLLayer_batteryFullRate";  // 1: every frame on battery too; else half
}  // namespace setting
