/*
 * Decodes an uncompressed or run-length TGA held in memory into tightly packed pixels. readTga()
 * takes the sizes from the 18-byte header, checks that the remaining bytes could hold the image
 * before allocating, then passes the stored pixels through storePixel(), which swaps blue and red.
 * A failed read leaves pixels empty, though info may already be filled.
 */
#include "pictures/tga_reader.h"

#include <cstring>

namespace {
// Reads one pixel from the file's blue, green, red[, alpha] into red, green, blue[, alpha].
inline void storePixel(const std::uint8_t* in, std::uint8_t* out, int bpp) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    if (bpp == 4) out[3] = in[3];
}
}  // namespace

bool readTga(std::string_view bytes, TgaHeaderInfo& info, std::vector<std::uint8_t>& pixels) {
    pixels.clear();
    if (bytes.size() < 18) return false;
    auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int idLength = data[0];
    int imageType = data[2];
    info.width = data[12] | (data[13] << 8);
    info.height = data[14] | (data[15] << 8);
    info.bytesPerPixel = data[16] / 8;
    const int bpp = info.bytesPerPixel;
    if ((imageType != 2 && imageType != 10) || info.width == 0 || info.height == 0 || (bpp != 3 && bpp != 4))
        return false;

    const std::size_t pixelCount = static_cast<std::size_t>(info.width) * info.height;
    const std::size_t imageBytes = pixelCount * bpp;
    std::size_t at = 18 + static_cast<std::size_t>(idLength);
    if (at > bytes.size()) return false;
    // A run-length image can be at most 128 times smaller than its pixels:
    // refuse to allocate for data that cannot possibly hold it.
    std::size_t left = bytes.size() - at;
    // A packet covers at most 128 pixels and costs at least a header byte plus one pixel: 300
    // pixels of 4 bytes need 3 packets, so at least 15 bytes.
    if (imageType == 2 ? left < imageBytes : left < (pixelCount + 127) / 128 * (1 + bpp)) return false;

    pixels.resize(imageBytes);
    std::uint8_t* out = pixels.data();
    if (imageType == 2) {
        for (std::size_t i = 0; i < pixelCount; ++i) storePixel(data + at + i * bpp, out + i * bpp, bpp);
        return true;
    }
    std::size_t stored = 0;
    while (stored < pixelCount) {
        if (at >= bytes.size()) break;
        int header = data[at++];
        // Header 5 means 6 separate pixels follow; header 130 means the one pixel that follows is
        // repeated 3 times.
        std::size_t count = header < 128 ? header + 1u : header - 127u;
        if (stored + count > pixelCount) break;  // never write past the image
        if (header < 128) {
            // at is no more than bytes.size() here, so the subtraction cannot wrap around.
            if (bytes.size() - at < count * bpp) break;
            for (std::size_t i = 0; i < count; ++i, at += bpp) storePixel(data + at, out + (stored + i) * bpp, bpp);
        } else {
            if (bytes.size() - at < static_cast<std::size_t>(bpp)) break;
            std::uint8_t pixel[4] = {};
            storePixel(data + at, pixel, bpp);
            at += bpp;
            for (std::size_t i = 0; i < count; ++i) std::memcpy(out + (stored + i) * bpp, pixel, bpp);
        }
        stored += count;
    }
    // The loop also stops early on short data or an overlong packet; a partly filled image is
    // discarded, not returned.
    if (stored != pixelCount) {
        pixels.clear();
        pixels.shrink_to_fit();
        return false;
    }
    return true;
}
