// legacy_random.h: the process-wide pseudo-random numbers of the default mode.
//
// A linear congruential generator (state * 214013 + 2531011 mod 2^32, value
// bits 16-30), never seeded: every run draws the same sequence, and each new
// default mode continues where the last one stopped.
#pragma once

#include <cstdint>

class LegacyRandom {
public:
    int next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    std::uint32_t state = 1;
};

LegacyRandom& processRandom();
