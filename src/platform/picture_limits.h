// picture_limits.h: what every picture decoder keeps to (the largest
// picture it decodes) and hands on (rows of RGBA pixels), shared by the
// decoders behind image_decode.h.
#pragma once

namespace platform {

constexpr int kMaxPictureSide = 16384;
constexpr long long kMaxPicturePixels = 64LL * 1000 * 1000;
// A PNG cannot be decoded smaller than it is: above this it is refused, so
// that one picture costs at most about 64 MiB (48 MiB of pixels and its texture).
constexpr long long kMaxPngPixels = 12LL * 1000 * 1000;
// A progressive JPEG is held whole as coefficients while it is read (two bytes
// a sample, whatever the scale it is shown at); one that needs more is refused.
// Enough for a progressive photo of 40 megapixels with full colour, or of
// 64 with the usual half-size colour.
constexpr long kMaxJpegWorkBytes = 256L << 20;
// A HEIF is decoded whole too (libheif has no scales), at three bytes a pixel
// beside the decoder's planes of one and a half: a phone's 24-megapixel photo
// fits, at about 110 MiB while it is decoded.
constexpr long long kMaxHeifPixels = 25LL * 1000 * 1000;

// Takes a picture's pixels a row at a time, so that a large JPEG never has to
// be held whole once decoded.
class ImageRows {
public:
    virtual ~ImageRows() = default;
    // Before the first row: the picture's own size and the size decoded.
    virtual void begin(int pictureWidth, int pictureHeight, int width, int height) = 0;
    // The next row, top first: `width` RGBA pixels, valid during the call.
    virtual void row(const unsigned char* rgba) = 0;
};

}  // namespace platform
