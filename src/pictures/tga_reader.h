// tga_reader.h: the two true-colour kinds of Truevision TGA (types 2 and 10).
//
// Reads from bytes in memory and checks every size against the bytes it has.
// Rows come out in file order (the format's default origin, bottom first); the
// descriptor's origin bits are not honoured. Pixels are RGB or RGBA.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct TgaHeaderInfo {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;  // 3 or 4 when the read succeeds
};

// `info` is filled from the header as soon as it is read, even when a later
// check fails. False for a short header, an image type other than 2 or 10, a
// zero side, a depth that is not 24 or 32 bits, short data, or a run-length
// packet running past the image.
bool readTga(std::string_view bytes, TgaHeaderInfo& info, std::vector<std::uint8_t>& pixels);
