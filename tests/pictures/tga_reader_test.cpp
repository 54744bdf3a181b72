// The TGA reader on bytes made by the test: the kinds it takes, the ones it
// refuses, run-length packets, and files that lie about their size.
#include "pictures/tga_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Width and height go in low byte first, so 60000, which is 0xEA60, is stored as 0x60 then 0xEA.
// Header bytes not set here stay zero. idLength only declares an ID field: the caller appends
// those bytes, or leaves them out to make a file that promises more than it holds.
std::string header(int type, int width, int height, int depth, int idLength = 0, int descriptor = 0) {
    std::string h(18, '\0');
    h[0] = static_cast<char>(idLength);
    h[2] = static_cast<char>(type);
    h[12] = static_cast<char>(width & 255);
    h[13] = static_cast<char>(width >> 8);
    h[14] = static_cast<char>(height & 255);
    h[15] = static_cast<char>(height >> 8);
    h[16] = static_cast<char>(depth);
    h[17] = static_cast<char>(descriptor);
    return h;
}

// Takes red, green, blue but emits blue first, as the file stores them, so a test can write the
// same triple in its input and in the expected output.
std::string bgr(int r, int g, int b) { return {char(b), char(g), char(r)}; }

TEST(TgaReader, UncompressedRowsComeOutInFileOrderAsRgb) {
    // 2x2, first row in the file is the bottom row; the descriptor's top-origin bit is ignored.
    for (int descriptor : {0, 0x20}) {
        // The three bytes of "id!" match the idLength of 3; a reader that did not skip them would
        // take 'i' for the first blue value.
        std::string file = header(2, 2, 2, 24, 3, descriptor) + "id!" + bgr(255, 0, 0) + bgr(0, 255, 0) +
                           bgr(0, 0, 255) + bgr(9, 8, 7);
        TgaHeaderInfo info;
        std::vector<std::uint8_t> pixels;
        ASSERT_TRUE(readTga(file, info, pixels));
        EXPECT_EQ(info.width, 2);
        EXPECT_EQ(info.bytesPerPixel, 3);
        EXPECT_EQ(pixels, (std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7}));
    }
}

TEST(TgaReader, ThirtyTwoBitsKeepsAlpha) {
    std::string file = header(2, 1, 1, 32) + bgr(10, 20, 30) + char(77);
    TgaHeaderInfo info;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(readTga(file, info, pixels));
    EXPECT_EQ(info.bytesPerPixel, 4);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{10, 20, 30, 77}));
}

// In a packet's first byte the high bit marks a run and the low seven bits hold the count less
// one: 0x82 is a run of 3 and 0x01 is 2 raw pixels, which fills the width of 5.
TEST(TgaReader, RunLengthPacketsDecode) {
    // 5 pixels: a run of 3 red, then a raw packet of 2.
    std::string file = header(10, 5, 1, 24) + char(0x82) + bgr(255, 0, 0) + char(0x01) + bgr(1, 2, 3) + bgr(4, 5, 6);
    TgaHeaderInfo info;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(readTga(file, info, pixels));
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 0, 0, 1, 2, 3, 4, 5, 6}));
}

TEST(TgaReader, RefusesWhatItCannotRead) {
    struct Case {
        const char* why;
        std::string bytes;
    };
    const std::string pixel = bgr(1, 2, 3);
    // In the overlong run case 0x81 gives 2 pixels and 0x82 would add 3, one more than the width
    // of 4. The lying sizes claim 60000 x 60000 x 4 bytes, about 14 GB.
    const Case cases[] = {
        {"short header", header(2, 1, 1, 24).substr(0, 17)},
        {"colour-mapped, type 1", header(1, 1, 1, 24) + pixel},
        {"grey, type 3", header(3, 1, 1, 24) + pixel},
        {"run-length colour-mapped, type 9", header(9, 1, 1, 24) + pixel},
        {"run-length grey, type 11", header(11, 1, 1, 24) + pixel},
        {"16 bits a pixel", header(2, 1, 1, 16) + "ab"},
        {"zero width", header(2, 0, 1, 24)},
        {"zero height", header(2, 1, 0, 24)},
        {"short data", header(2, 2, 2, 24) + pixel + pixel + pixel},
        {"ID field past the end", header(2, 1, 1, 24, 200) + pixel},
        {"last run too long", header(10, 4, 1, 24) + char(0x81) + pixel + char(0x82) + pixel},
        {"last raw packet too long", header(10, 2, 1, 24) + char(0x02) + pixel + pixel + pixel},
        {"packets end early", header(10, 4, 1, 24) + char(0x81) + pixel},
        {"lying size, run-length", header(10, 60000, 60000, 32) + char(0xFF) + pixel + "x"},
        {"lying size, raw", header(2, 60000, 60000, 32) + pixel},
    };
    for (const auto& c : cases) {
        TgaHeaderInfo info;
        std::vector<std::uint8_t> pixels;
        EXPECT_FALSE(readTga(c.bytes, info, pixels)) << c.why;
        // Capacity is checked rather than size, because a vector that was made large and then
        // cleared has size 0 but still holds its memory.
        EXPECT_EQ(pixels.capacity(), 0u) << c.why << ": nothing kept, nothing large allocated";
    }
}
}  // namespace
