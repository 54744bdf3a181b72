// The background picture reader on any bytes.
#include "pictures/tga_reader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TgaHeaderInfo info;
    std::vector<std::uint8_t> pixels;
    if (readTga(std::string_view(reinterpret_cast<const char*>(data), size), info, pixels) && pixels.empty()) __builtin_trap();
    return 0;
}
