// The colour of one texel of a decoded picture, told apart roughly: with
// room for the blur a lossy codec leaves near edges. For the tests that see
// whether a picture came out upright.
#pragma once

#include "pictures/picture_loader.h"

#include <cstdint>

enum class Colour { Red, Green, Blue, White, Other };

inline const char* nameOf(Colour c) {
    static const char* names[] = {"red", "green", "blue", "white", "something else"};
    return names[static_cast<int>(c)];
}

inline Colour colourAt(const DecodedPicture& p, int x, int rowFromBottom) {
    const std::uint8_t* t = p.pixels.data() + (static_cast<std::size_t>(rowFromBottom) * p.width + x) * 4;
    auto high = [](int v) { return v > 190; };
    auto low = [](int v) { return v < 70; };
    if (high(t[0]) && low(t[1]) && low(t[2])) return Colour::Red;
    if (low(t[0]) && high(t[1]) && low(t[2])) return Colour::Green;
    if (low(t[0]) && low(t[1]) && high(t[2])) return Colour::Blue;
    if (high(t[0]) && high(t[1]) && high(t[2])) return Colour::White;
    return Colour::Other;
}
