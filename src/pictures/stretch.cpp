#include "stretch.h"

#include <algorithm>
#include <cmath>

std::vector<std::uint8_t> stretchBilinear(const std::uint8_t* source, int sourceWidth, int sourceHeight, int width,
                                          int height) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    // Sample at pixel centres so that edges are not shifted by half a pixel.
    std::vector<int> x0(width), x1(width);
    std::vector<float> fx(width);
    for (int x = 0; x < width; ++x) {
        float sx = std::clamp((x + 0.5f) * sourceWidth / width - 0.5f, 0.0f, float(sourceWidth - 1));
        x0[x] = static_cast<int>(sx);
        x1[x] = std::min(x0[x] + 1, sourceWidth - 1);
        fx[x] = sx - x0[x];
    }
    for (int y = 0; y < height; ++y) {
        float sy = std::clamp((y + 0.5f) * sourceHeight / height - 0.5f, 0.0f, float(sourceHeight - 1));
        int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, sourceHeight - 1);
        float fy = sy - y0;
        const std::uint8_t* row0 = source + static_cast<std::size_t>(y0) * sourceWidth * 4;
        const std::uint8_t* row1 = source + static_cast<std::size_t>(y1) * sourceWidth * 4;
        std::uint8_t* target = out.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t *a = row0 + x0[x] * 4, *b = row0 + x1[x] * 4, *c = row1 + x0[x] * 4, *d = row1 + x1[x] * 4;
            for (int k = 0; k < 4; ++k) {
                float top = a[k] + (b[k] - a[k]) * fx[x];
                float bottom = c[k] + (d[k] - c[k]) * fx[x];
                target[x * 4 + k] = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * fy));
            }
        }
    }
    return out;
}
