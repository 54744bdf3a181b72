// testing.h: the seams for tests, one door for all of them. The clock, the
// names, the folders, the system's "open", the context and the display's
// state can be replaced; nothing else is meant to be faked.
//
// What each system implements, and where (the rest are system.cpp's):
//                        Linux                          Windows
//   failNextContext      sdl/window_sdl.cpp             win32/window_win32.cpp
//   onBatteryIn          linux/power_supply_linux.cpp   (Linux only)
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Seams for tests. Each override stays until reset with std::nullopt / nullptr.
namespace testing {
void setTickCount(std::optional<std::uint32_t> ms);
void setWallClock(std::optional<std::int64_t> seconds);
// Where the disk cache lives, instead of $XDG_CACHE_HOME/tarvo.
void setCacheDir(std::optional<std::string> folder);
// Where the configuration folder is, instead of $XDG_CONFIG_HOME/tarvo.
void setConfigDir(std::optional<std::string> folder);
void setLocalTime(std::optional<LocalTime> time);
void setUserName(std::optional<std::optional<std::string>> name);
void setComputerName(std::optional<std::optional<std::string>> name);
// Receives every target handed to openWithSystem, instead of the system.
void setUrlOpener(std::function<bool(const std::string&)> opener);
// Makes the next createContext fail.
void failNextContext();
// Linux: what onBattery() would say of a folder laid out as /sys/class/power_supply.
bool onBatteryIn(const std::string& root);
// What displayShown() and onBattery() answer, instead of the system.
void setDisplayShown(std::optional<bool> shown);
void setOnBattery(std::optional<bool> battery);
}  // namespace testing

}  // namespace platform
