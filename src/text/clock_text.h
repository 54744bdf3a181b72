// clock_text.h: the time and date lines, English 12-hour form, from the local clock.
#pragma once

#include "platform/clock.h"

#include <array>
#include <string>

extern const std::array<std::string, 13> monthNames;  // 1-12; entry 0 unused

// "9:05:07 am ": hour modulo 12 (0 at noon and midnight), always a trailing space.
std::string timeText();
// "14, December 2005".
std::string dateText();
// The same for another day (a photo's).
std::string dateText(const platform::LocalTime& day);
