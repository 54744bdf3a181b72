#include "pictures/orientation.h"

#include <cstring>

std::vector<std::uint8_t> orientPixels(std::vector<std::uint8_t> pixels, int width, int height, int orientation) {
    if (orientation < 2 || orientation > 8) return pixels;
    if (pixels.size() != static_cast<std::size_t>(width) * height * 4) return pixels;
    const int shownWidth = turnsQuarter(orientation) ? height : width;
    const int shownHeight = turnsQuarter(orientation) ? width : height;
    // The stored pixel (x, y), counted from the top left as the picture is
    // stored, that lands at (X, Y) from the top left as shown:
    // x = X * xX + Y * xY + x0, y = X * yX + Y * yY + y0.
    int xX = 0, xY = 0, x0 = 0, yX = 0, yY = 0, y0 = 0;
    switch (orientation) {
    case 2: xX = -1, x0 = width - 1, yY = 1; break;                       // mirrored left to right
    case 3: xX = -1, x0 = width - 1, yY = -1, y0 = height - 1; break;     // half a turn
    case 4: xX = 1, yY = -1, y0 = height - 1; break;                      // mirrored top to bottom
    case 5: xY = 1, yX = 1; break;                                        // transposed
    case 6: xY = 1, yX = -1, y0 = height - 1; break;                      // a quarter turn clockwise
    case 7: xY = -1, x0 = width - 1, yX = -1, y0 = height - 1; break;     // transversed
    default: xY = -1, x0 = width - 1, yX = 1; break;                      // a quarter turn counterclockwise
    }
    std::vector<std::uint8_t> shown(pixels.size());
    for (int Y = 0; Y < shownHeight; ++Y) {
        std::uint8_t* target = shown.data() + static_cast<std::size_t>(shownHeight - 1 - Y) * shownWidth * 4;
        for (int X = 0; X < shownWidth; ++X) {
            const int x = X * xX + Y * xY + x0, y = X * yX + Y * yY + y0;
            // Both buffers are bottom row first.
            const std::uint8_t* source = pixels.data() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            std::memcpy(target + static_cast<std::size_t>(X) * 4, source, 4);
        }
    }
    std::vector<std::uint8_t>().swap(pixels);  // never both copies longer than needed
    return shown;
}
