// The bilinear stretch at any sizes up to 64 each way, over any pixels.
#include "pictures/stretch.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    int sw = 1 + data[0] % 64, sh = 1 + data[1] % 64, w = 1 + data[2] % 64, h = 1 + data[3] % 64;
    std::vector<std::uint8_t> source(static_cast<std::size_t>(sw) * sh * 4);
    for (std::size_t i = 0; i < source.size() && 4 + i < size; ++i) source[i] = data[4 + i];
    auto out = stretchBilinear(source.data(), sw, sh, w, h);
    if (out.size() != static_cast<std::size_t>(w) * h * 4) __builtin_trap();
    return 0;
}
