// clock.h: the door to the clocks and the local time.
//
// What each system implements, and where:
//                                   Linux                    Windows
//   system_calls::tickCount         linux/system_linux.cpp   win32/system_win32.cpp
//   system_calls::monotonicMs       linux/system_linux.cpp   win32/system_win32.cpp
//   system_calls::wallClockSeconds  linux/system_linux.cpp   win32/system_win32.cpp
//   system_calls::localTime         linux/system_linux.cpp   win32/system_win32.cpp
//   localTimeAt                     linux/system_linux.cpp   win32/system_win32.cpp
// The functions below without a room are system.cpp's, over those halves,
// with the overrides of testing.h.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick count.
std::uint32_t tickCount();
// Milliseconds since an arbitrary start on a 64-bit monotonic clock: never
// wraps, never jumps with the wall clock. Every elapsed-time test uses it.
std::int64_t monotonicMs();
// Seconds since 1970 on the wall clock: for ages that must agree between
// processes (the disk cache).
std::int64_t wallClockSeconds();

struct LocalTime {
    int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;
};
LocalTime localTime();
// The local time of a moment on the wall clock (seconds since 1970).
LocalTime localTimeAt(std::int64_t secondsSince1970);

}  // namespace platform
