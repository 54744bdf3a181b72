// image_decode.h: JPEG, PNG, WebP and HEIF pictures from bytes in memory into
// RGBA pixels.
//
// The kind is told by the first bytes, never by a name. The size is read before
// anything is decoded and a picture above the limits is refused, so a lying
// header cannot make us allocate much. Not a general image library: four
// formats, and HEIF only when the caller allows it (the user's own files: the
// HEVC decoder is not one to hand what the web serves).
#pragma once

#include "platform/picture_limits.h"

#include <string>
#include <vector>

namespace platform {

enum class PictureKind { Unknown, Jpeg, Png, Webp, Heif };
// By the first bytes: a HEIF is an ISO container whose brand is HEVC's.
PictureKind pictureKind(const std::string& bytes);

struct DecodedImage {
    int width = 0;           // the pixels decoded (a JPEG may be decoded smaller)
    int height = 0;
    int pictureWidth = 0;    // the picture's own size, as its header says
    int pictureHeight = 0;
    std::vector<unsigned char> rgba;  // 4 bytes a pixel, top row first
};

// False (and `why` says what) for anything that is not a whole JPEG, PNG,
// WebP or (with `allowHeif`) HEIF within the limits. A JPEG is decoded at the
// smallest of TurboJPEG's scales that still gives at least `coverWidth` x
// `coverHeight` pixels (0: full size), a still WebP at the smallest size that
// does. A HEIF comes with its own rotation and mirroring applied.
bool decodeImage(const std::string& bytes, DecodedImage& out, std::string& why, int coverWidth = 0,
                 int coverHeight = 0, bool allowHeif = false);

// decodeImage, with the rows handed to `rows` as they are decoded. A PNG is
// decoded whole first (libpng's simple API has no rows). After a failure the
// rows given so far mean nothing.
bool decodeImageRows(const std::string& bytes, ImageRows& rows, std::string& why, int coverWidth = 0,
                     int coverHeight = 0, bool allowHeif = false);

// The picture's size from its header alone (a HEIF's as shown, with
// `allowHeif`); false for any other kind.
bool pictureSize(const std::string& bytes, int& width, int& height, bool allowHeif = false);

}  // namespace platform
