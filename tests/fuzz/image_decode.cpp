// JPEG, PNG, WebP and HEIF decoding on any bytes, at full size and scaled to
// cover a texture given by the first byte, which also says whether a HEIF is
// allowed (as for a folder's file) or refused (as for the web's).
#include "platform/image_decode.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    int cover = 16 * (1 + data[0] % 64);
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A header may claim up to the decoder's limit (256 MiB of pixels at full
    // size); decoding that many on every such input only fills the sanitizer's
    // quarantine, so large claims are decoded scaled, which they are in use.
    int width = 0, height = 0;
    const bool allowHeif = (data[0] & 2) != 0;
    bool known = platform::pictureSize(bytes, width, height, allowHeif);
    bool full = !(data[0] & 1);
    if (full && known && static_cast<long long>(width) * height > 4LL * 1000 * 1000) {
        full = false;
        cover = 1024;
    }
    platform::DecodedImage image;
    std::string why;
    if (platform::decodeImage(bytes, image, why, full ? 0 : cover, full ? 0 : cover, allowHeif) &&
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        __builtin_trap();
    return 0;
}
