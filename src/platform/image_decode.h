// image_decode.h: JPEG and PNG pictures from bytes in memory into RGBA pixels.
//
// The kind is told by the first bytes, never by a name. The size is read before
// anything is decoded and a picture above the limits is refused, so a lying
// header cannot make us allocate much. Not a general image library: two formats.
#pragma once

#include <string>
#include <vector>

namespace platform {

constexpr int kMaxPictureSide = 16384;
constexpr long long kMaxPicturePixels = 64LL * 1000 * 1000;

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // 4 bytes a pixel, top row first
};

// False (and `why` says what) for anything that is not a whole JPEG or PNG within the limits.
bool decodeImage(const std::string& bytes, DecodedImage& out, std::string& why);

}  // namespace platform
