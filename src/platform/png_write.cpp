/*
 * Writes RGBA pixels held bottom row first to a PNG file through libpng's simplified API: one
 * filled-in png_image and one call.
 */
#include "platform/png_write.h"

#include <png.h>

#include <cstring>

namespace platform {
bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    // Multiplied in size_t: 40000 by 20000 pixels needs 3.2 billion bytes, more than an int holds.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A negative row stride writes the bottom-up rows top row first.
    auto stride = -static_cast<png_int_32>(width * 4);
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), stride, nullptr) != 0;
}
}  // namespace platform
