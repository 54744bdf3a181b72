/*
 * Resizes an RGBA picture with bilinear weights: taps() works out once, for each target column and
 * row, which two source samples to blend and in what share. addRow() then stretches the incoming
 * row sideways, keeps it beside the one before, and writes the target rows that the pair
 * completes. Source rows must arrive in order, and take() moves the result out, so it comes last.
 */
#include "pictures/stretch.h"

#include <algorithm>

std::vector<RowStretcher::Tap> RowStretcher::taps(int sourceSide, int side) {
    std::vector<Tap> out(static_cast<std::size_t>(side));
    // Stretching 2 samples to 4 puts i = 1 at 0.25, so first 0, second 1, weight 64; i = 3 lands
    // at 1.25, is clamped to 1 and blends the last sample with itself.
    for (int i = 0; i < side; ++i) {
        // Sample at pixel centres so that edges are not shifted by half a pixel.
        double at = std::clamp((i + 0.5) * sourceSide / side - 0.5, 0.0, double(sourceSide - 1));
        int first = static_cast<int>(at);
        out[static_cast<std::size_t>(i)] = {first, std::min(first + 1, sourceSide - 1),
                                            static_cast<unsigned>((at - first) * 256 + 0.5)};
    }
    return out;
}

RowStretcher::RowStretcher(int sourceWidth, int sourceHeight, int width, int height)
    : sourceHeight(sourceHeight), width(width), height(height),
      columns(taps(sourceWidth, width)), rows(taps(sourceHeight, height)),
      previous(static_cast<std::size_t>(width) * 4), current(previous.size()),
      out(static_cast<std::size_t>(width) * height * 4) {}

void RowStretcher::stretchRow(const std::uint8_t* line, std::vector<unsigned>& into) const {
    for (int x = 0; x < width; ++x) {
        const Tap& t = columns[static_cast<std::size_t>(x)];
        const std::uint8_t* a = line + t.first * 4;
        const std::uint8_t* b = line + t.second * 4;
        // The sums stay scaled by 256 (at most 65280), so no precision is lost before addRow()
        // blends vertically and its shift by 16 removes both scales at once.
        for (int k = 0; k < 4; ++k) into[static_cast<std::size_t>(x) * 4 + k] = a[k] * (256 - t.weight) + b[k] * t.weight;
    }
}

void RowStretcher::addRow(const std::uint8_t* row) {
    if (received >= sourceHeight) return;
    std::swap(previous, current);
    stretchRow(row, current);
    const int r = received++;
    // Every target row whose lower sample is this row: its upper one is this
    // row or the one before (the taps only ever step down by one).
    for (; nextRow < height && rows[static_cast<std::size_t>(nextRow)].second <= r; ++nextRow) {
        const Tap& t = rows[static_cast<std::size_t>(nextRow)];
        // first equals r only at the bottom edge, where both taps are clamped to the last source
        // row.
        const std::vector<unsigned>& upper = t.first == r ? current : previous;
        std::uint8_t* target = out.data() + static_cast<std::size_t>(height - 1 - nextRow) * width * 4;
        for (std::size_t i = 0; i < current.size(); ++i)
            target[i] = static_cast<std::uint8_t>((upper[i] * (256 - t.weight) + current[i] * t.weight + 32768) >> 16);
    }
}

std::vector<std::uint8_t> stretchBilinear(const std::uint8_t* source, int sourceWidth, int sourceHeight, int width,
                                          int height) {
    RowStretcher stretcher(sourceWidth, sourceHeight, width, height);
    for (int y = 0; y < sourceHeight; ++y) stretcher.addRow(source + static_cast<std::size_t>(y) * sourceWidth * 4);
    return stretcher.take();
}
