#include "pictures/stretch.h"

#include <algorithm>

namespace {
// Source index and 8-bit weight of the next sample, for each target column or row.
struct Tap {
    int first, second;
    unsigned weight;  // 0-256, the share of `second`
};

std::vector<Tap> taps(int sourceSide, int side) {
    std::vector<Tap> out(static_cast<std::size_t>(side));
    for (int i = 0; i < side; ++i) {
        // Sample at pixel centres so that edges are not shifted by half a pixel.
        double at = std::clamp((i + 0.5) * sourceSide / side - 0.5, 0.0, double(sourceSide - 1));
        int first = static_cast<int>(at);
        out[static_cast<std::size_t>(i)] = {first, std::min(first + 1, sourceSide - 1),
                                            static_cast<unsigned>((at - first) * 256 + 0.5)};
    }
    return out;
}
}  // namespace

std::vector<std::uint8_t> stretchBilinear(const std::uint8_t* source, int sourceWidth, int sourceHeight, int width,
                                          int height) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    const std::vector<Tap> columns = taps(sourceWidth, width);
    const std::vector<Tap> rows = taps(sourceHeight, height);
    std::vector<unsigned> row0(static_cast<std::size_t>(width) * 4), row1(row0.size());
    // Each target row blends two horizontally stretched source rows.
    auto stretchRow = [&](int sourceRow, std::vector<unsigned>& into) {
        const std::uint8_t* line = source + static_cast<std::size_t>(sourceRow) * sourceWidth * 4;
        for (int x = 0; x < width; ++x) {
            const Tap& t = columns[static_cast<std::size_t>(x)];
            const std::uint8_t* a = line + t.first * 4;
            const std::uint8_t* b = line + t.second * 4;
            for (int k = 0; k < 4; ++k) into[static_cast<std::size_t>(x) * 4 + k] = a[k] * (256 - t.weight) + b[k] * t.weight;
        }
    };
    int cached0 = -1, cached1 = -1;
    for (int y = 0; y < height; ++y) {
        const Tap& t = rows[static_cast<std::size_t>(y)];
        if (t.first != cached0) {
            if (t.first == cached1) std::swap(row0, row1), cached0 = cached1, cached1 = -1;
            else stretchRow(t.first, row0), cached0 = t.first;
        }
        if (t.second != cached1) stretchRow(t.second, row1), cached1 = t.second;
        std::uint8_t* target = out.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        for (std::size_t i = 0; i < row0.size(); ++i)
            target[i] = static_cast<std::uint8_t>((row0[i] * (256 - t.weight) + row1[i] * t.weight + 32768) >> 16);
    }
    return out;
}
