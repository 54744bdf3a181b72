// picture_codecs.h: the decoders behind image_decode.h, one file each, and
// what they share. Inside platform/ only.
#pragma once

#include "platform/picture_limits.h"

#include <string>

namespace platform::codecs {

// Within kMaxPictureSide and kMaxPicturePixels; `why` says why not.
bool withinLimits(long long width, long long height, std::string& why);

// A WebP's size, still or animated (the canvas); false for anything else.
bool webpSize(const std::string& bytes, int& width, int& height);
// A still WebP decoded at the smallest size that still covers the target
// (libwebp scales as it decodes); an animation's first frame, whole.
bool decodeWebp(const std::string& bytes, ImageRows& rows, std::string& why, int coverWidth, int coverHeight);

// The primary image's size as shown (its rotation applied), read from the
// container without decoding; false for anything else.
bool heifSize(const std::string& bytes, int& width, int& height);
// The primary image, decoded whole (libheif has no scales), its own rotation
// and mirroring applied, handed on a row at a time.
bool decodeHeif(const std::string& bytes, ImageRows& rows, std::string& why);
// The primary image's EXIF block ("Exif\0\0" and the TIFF data), or empty.
std::string heifExif(const std::string& bytes);

}  // namespace platform::codecs
