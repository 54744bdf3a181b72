// stretch.h: a bilinear stretch of an RGBA picture into a texture of another size.
#pragma once

#include <cstdint>
#include <vector>

// `source` is top row first (as decoders give it); the result is bottom row
// first (as OpenGL takes it), `width` x `height` x 4 bytes.
std::vector<std::uint8_t> stretchBilinear(const std::uint8_t* source, int sourceWidth, int sourceHeight, int width,
                                          int height);
