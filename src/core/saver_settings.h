// saver_settings.h: the remembered values a settings window shows, as the
// saver reads them.
//
// load() only looks (peekSetting): opening a settings window on a new system
// writes nothing. store() writes the values that differ from what was
// loaded, and only those, so that two windows changing different values do
// not undo each other's.
#pragma once

#include <array>
#include <cstdint>

struct SaverSettings {
    std::int32_t mode = 0;          // 0 clock, 1 RSS feeds, 2 photos
    std::int32_t textPercent = 100; // the text size, 50 to 200
    bool digitRings = false;        // the clock mode's rings of digits
    bool textPanel = false;         // the RSS mode's panel behind the text
    std::int32_t rssColour = 0;     // 0-7, the background palette
    std::int32_t photoColour = 5;
    bool batteryFullRate = false;   // every frame on battery too
    // Full screen over several monitors: each its own show, or all the same.
    bool eachMonitorItsOwn = false;
    // With each its own, the mode of each monitor from the left: 0 clock,
    // 1 RSS feeds, 2 photos, 3 off; kAsStartIn for the mode `mode` says.
    static constexpr std::int32_t kAsStartIn = -1;
    static constexpr std::int32_t kOff = 3;
    static constexpr int kMonitors = 16;
    std::array<std::int32_t, kMonitors> monitorModes = filledAsStartIn();
    bool operator==(const SaverSettings&) const = default;

    static SaverSettings defaults() { return {}; }
    // What the saver would use now; anything missing or out of range reads as the default.
    static SaverSettings load();
    // Writes what differs from `before`; false when a write failed.
    bool store(const SaverSettings& before) const;

private:
    static std::array<std::int32_t, kMonitors> filledAsStartIn() {
        std::array<std::int32_t, kMonitors> modes{};
        modes.fill(kAsStartIn);
        return modes;
    }
};

constexpr std::int32_t kMinTextPercent = 50;
constexpr std::int32_t kMaxTextPercent = 200;
constexpr int kPaletteSize = 8;
// The eight background colours as the saver draws them, red, green, blue 0-1.
extern const float kBackgroundPalette[kPaletteSize][3];
// Their names, for the windows' lists.
extern const char* const kBackgroundColourNames[kPaletteSize];
