// JPEG and PNG decoding on any bytes, at full size and scaled to cover a
// texture given by the first two bytes.
#include "platform/image_decode.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    int cover = 16 * (1 + data[0] % 64);
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    platform::DecodedImage image;
    std::string why;
    if (platform::decodeImage(bytes, image, why, data[0] & 1 ? cover : 0, data[0] & 1 ? cover : 0) &&
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        __builtin_trap();
    int width = 0, height = 0;
    platform::pictureSize(bytes, width, height);
    return 0;
}
