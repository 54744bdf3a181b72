// orientation.h: a texture's pixels turned upright by a photo's EXIF orientation.
#pragma once

#include <cstdint>
#include <vector>

// Orientations 5-8 turn a picture a quarter: its sides swap.
inline bool turnsQuarter(int orientation) { return orientation >= 5 && orientation <= 8; }

// `pixels` (RGBA, bottom row first, `width` x `height`, as the picture is
// stored) as it is shown under EXIF orientation 1-8: bottom row first, the
// sides swapped for 5-8. Orientation 1 and values outside 1-8 give the pixels
// back untouched; otherwise the stored copy is freed before returning.
std::vector<std::uint8_t> orientPixels(std::vector<std::uint8_t> pixels, int width, int height, int orientation);
