/*
 * Joins the fields of a local time with fixed English words, so the system's locale plays no part.
 */
#include "text/clock_text.h"

#include "platform/clock.h"

const std::array<std::string, 13> monthNames = {"",     "January", "February",  "March",   "April",
                                                "May",  "June",    "July",      "August",  "September",
                                                "October", "November", "December"};

std::string timeText() {
    platform::LocalTime now = platform::localTime();
    // 15:04:09 becomes "3:04:09 pm "; minutes and seconds are padded to two digits, the hour is
    // not.
    std::string text = std::to_string(now.hour % 12) + ":";
    if (now.minute < 10) text += "0";
    text += std::to_string(now.minute);
    text += now.second < 10 ? ":0" : ":";
    text += std::to_string(now.second);
    text += now.hour < 12 ? " am " : " pm ";
    return text;
}

std::string dateText() { return dateText(platform::localTime()); }

std::string dateText(const platform::LocalTime& day) {
    // The month indexes monthNames, so one outside 1-12 is shown as January instead of reading
    // past the table.
    int month = day.month >= 1 && day.month <= 12 ? day.month : 1;
    return std::to_string(day.day) + ", " + monthNames[month] + " " + std::to_string(day.year);
}
