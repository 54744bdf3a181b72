// The time and date lines from a clock set by the test.
#include "platform/clock.h"
#include "platform/testing.h"
#include "text/clock_text.h"

#include <gtest/gtest.h>

namespace {
struct ClockCase {
    int year, month, day, hour, minute, second;
    const char* time;
    const char* date;
};

TEST(ClockText, TimeAndDateLines) {
    // Hours run from 0 to 11 in both halves of the day, so 12:30 reads 0:30 pm and midnight reads
    // 0:00 am. Minutes and seconds are padded to two digits but hours and days are not, and the
    // time ends in a space.
    const ClockCase cases[] = {
        {2005, 12, 14, 9, 5, 7, "9:05:07 am ", "14, December 2005"},
        {2005, 12, 14, 12, 30, 45, "0:30:45 pm ", "14, December 2005"},
        {2005, 12, 14, 23, 59, 59, "11:59:59 pm ", "14, December 2005"},
        {2005, 12, 14, 0, 0, 0, "0:00:00 am ", "14, December 2005"},
        {2006, 1, 1, 11, 10, 10, "11:10:10 am ", "1, January 2006"},
        {2026, 7, 31, 13, 5, 9, "1:05:09 pm ", "31, July 2026"},
        {10000, 2, 29, 0, 59, 0, "0:59:00 am ", "29, February 10000"},
    };
    for (const auto& c : cases) {
        platform::testing::setLocalTime(platform::LocalTime{c.year, c.month, c.day, c.hour, c.minute, c.second});
        EXPECT_EQ(timeText(), c.time);
        EXPECT_EQ(dateText(), c.date);
    }
    // Gives the real clock back; otherwise the last case's time would stay set for later tests in
    // this process.
    platform::testing::setLocalTime(std::nullopt);
}

TEST(ClockText, RealClockGivesAWellFormedLine) {
    std::string time = timeText();
    EXPECT_EQ(time.back(), ' ');
    EXPECT_TRUE(time.ends_with(" am ") || time.ends_with(" pm "));
    // The month names are indexed by month number, so December is at 12, not 11.
    EXPECT_EQ(monthNames[12], "December");
}

}  // namespace
