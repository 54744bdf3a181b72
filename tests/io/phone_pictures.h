// The picture the phone formats' tests make with the real encoders: one 48x32
// picture, red top left, green top right, blue bottom left and white bottom
// right as it must look, stored as a camera stores it; and the two routes the
// photo mode decodes a picture by, from a folder and from a feed.
#pragma once

#include "pictures/orientation.h"
#include "pictures/picture_loader.h"
#include "temp_dir.h"
#include "texel_colour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

constexpr int kWidth = 48, kHeight = 32;

// The picture as shown, top row first.
inline std::vector<std::uint8_t> shownPixels() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool right = x >= kWidth / 2, bottom = y >= kHeight / 2;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            p[0] = !bottom ? (right ? 0 : 255) : (right ? 255 : 0);
            p[1] = !bottom ? (right ? 255 : 0) : (right ? 255 : 0);
            p[2] = bottom ? 255 : 0;
            p[3] = 255;
        }
    return rgba;
}

inline std::vector<std::uint8_t> flipRows(std::vector<std::uint8_t> rgba, int width, int height) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * stride),
                         rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                         rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride));
    return rgba;
}

// The picture as a camera stores it under EXIF `orientation`, top row first:
// shown through `orientation` it is upright again.
struct Stored {
    std::vector<std::uint8_t> rgba;
    int width, height;
};
inline Stored storedFor(int orientation) {
    // Undoing an orientation is showing under its inverse: 6 and 8 undo each other, the rest themselves.
    const int inverse = orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
    const bool turned = turnsQuarter(orientation);
    const int width = turned ? kHeight : kWidth, height = turned ? kWidth : kHeight;
    // orientPixels works bottom row first.
    std::vector<std::uint8_t> stored = orientPixels(flipRows(shownPixels(), kWidth, kHeight), kWidth, kHeight, inverse);
    return {flipRows(std::move(stored), width, height), width, height};
}

// A TIFF block of one IFD with the orientation and a date taken.
inline std::string exifBlock(int orientation) {
    std::string b("II*\0\x08\0\0\0", 8);
    auto u16 = [&](unsigned v) { b += static_cast<char>(v & 255), b += static_cast<char>(v >> 8); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
    u16(2);                                         // two entries
    u16(0x0112), u16(3), u32(1), u16(static_cast<unsigned>(orientation)), u16(0);  // Orientation, SHORT
    u16(0x0132), u16(2), u32(20), u32(8 + 2 + 24 + 4);                              // DateTime, ASCII, after the IFD
    u32(0);                                                                          // no next IFD
    b += std::string("2021:06:05 10:20:30\0", 20);
    return b;
}

inline void expectUpright(const DecodedPicture& p, const std::string& name) {
    ASSERT_TRUE(p.ok) << name << ": " << p.error;
    EXPECT_EQ(p.pictureWidth, kWidth) << name;
    EXPECT_EQ(p.pictureHeight, kHeight) << name;
    ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(p.width) * p.height * 4) << name;
    // Bottom row first; a pixel in from each corner, clear of the codec's edges.
    const int right = p.width - 2, top = p.height - 2;
    EXPECT_STREQ(nameOf(colourAt(p, 1, top)), "red") << name << ": top left";
    EXPECT_STREQ(nameOf(colourAt(p, right, top)), "green") << name << ": top right";
    EXPECT_STREQ(nameOf(colourAt(p, 1, 1)), "blue") << name << ": bottom left";
    EXPECT_STREQ(nameOf(colourAt(p, right, 1)), "white") << name << ": bottom right";
}

class PhoneFormats : public ::testing::Test {
protected:
    // `bytes` as a file of the user's folder, decoded as the photo mode decodes it.
    DecodedPicture fromFolder(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        return decodePictureFile(dir.file(name), 1024);
    }
    // `bytes` as a picture named by a feed (a file here: the route is the same after the download).
    DecodedPicture fromFeed(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        CurrentDir inside(dir.path());
        return decodePicture(name, 1024);
    }
    TempDir dir;
};
