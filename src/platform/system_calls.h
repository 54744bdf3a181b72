// system_calls.h: what each system's room supplies to the portable part of the
// platform (system.cpp), which adds the test overrides and the checks that are
// the same everywhere. Private to platform/.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::system_calls {
std::uint32_t tickCount();
std::int64_t monotonicMs();
std::int64_t wallClockSeconds();
LocalTime localTime();
std::optional<std::string> userName();
std::optional<std::string> computerName();
// Hands a checked web address or file target to the system's "open".
bool open(const std::string& target);
std::string configDir();
std::string cacheDir();
bool displayShown();
bool onBattery();
}  // namespace platform::system_calls
