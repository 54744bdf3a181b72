// JPEG, PNG, WebP and HEIF decoding on any bytes, at full size and scaled to
// cover a texture given by the first byte, which also says whether a HEIF is
// allowed (as for a folder's file) or refused (as for the web's).
#include "io/image_decode.h"
#include "io/picture_limits.h"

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
    bool known = io::pictureSize(bytes, width, height, allowHeif);
    const bool large = known && static_cast<long long>(width) * height > 4LL * 1000 * 1000;
    // A HEIF has no scaled decode: one that claims up to a phone's 24
    // megapixels is decoded whole, some 25 s under the sanitizers, which is
    // the cost of the largest picture allowed and not a fault. Its header is
    // read all the same, and a claim above the limit still goes to the refusal.
    const bool heif = bytes.size() >= 12 && bytes.compare(4, 4, "ftyp") == 0;
    if (large && heif && static_cast<long long>(width) * height <= io::kMaxHeifPixels) return 0;
    bool full = !(data[0] & 1);
    if (full && large) {
        full = false;
        cover = 1024;
    }
    io::DecodedImage image;
    std::string why;
    if (io::decodeImage(bytes, image, why, full ? 0 : cover, full ? 0 : cover, allowHeif) &&
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        __builtin_trap();
    return 0;
}
