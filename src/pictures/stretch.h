// stretch.h: a bilinear stretch of an RGBA picture into a texture of another size.
#pragma once

#include <cstdint>
#include <vector>

// `source` is top row first (as decoders give it); the result is bottom row
// first (as OpenGL takes it), `width` x `height` x 4 bytes.
std::vector<std::uint8_t> stretchBilinear(const std::uint8_t* source, int sourceWidth, int sourceHeight, int width,
                                          int height);

// The same stretch fed one source row at a time, top row first, as a decoder
// gives them: only two stretched rows are held besides the result, never the
// whole source.
class RowStretcher {
public:
    RowStretcher(int sourceWidth, int sourceHeight, int width, int height);
    // The next source row, `sourceWidth` x 4 bytes; rows past the last are ignored.
    void addRow(const std::uint8_t* row);
    // The result, once every source row is in (rows not reached are black).
    std::vector<std::uint8_t> take() { return std::move(out); }

private:
    struct Tap {
        int first, second;
        unsigned weight;  // 0-256, the share of `second`
    };
    static std::vector<Tap> taps(int sourceSide, int side);
    void stretchRow(const std::uint8_t* line, std::vector<unsigned>& into) const;

    int sourceHeight, width, height;
    std::vector<Tap> columns, rows;
    std::vector<unsigned> previous, current;  // source rows `received - 2` and `received - 1`, stretched
    int received = 0;
    int nextRow = 0;  // the next target row to fill, top first
    std::vector<std::uint8_t> out;
};
