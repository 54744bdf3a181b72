// WebP through libwebp: a still picture scaled as it is decoded, an
// animation's first frame through the demuxer's animation decoder.
#include "platform/picture_codecs.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::codecs {
namespace {
// Turns a WebP held in memory into RGBA rows, sent top to bottom to an ImageRows. decodeWebp
// parses the header and checks the limits before it decodes a pixel, then takes one of two ways:
// an animation goes to decodeFirstFrame at full size, a still picture to WebPDecode, which can
// shrink it on the way. Both call begin once and then row for each line, only after decoding has
// succeeded, so a failure leaves rows untouched.
const std::uint8_t* dataOf(const std::string& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }

bool featuresOf(const std::string& bytes, WebPBitstreamFeatures& features) {
    return WebPGetFeatures(dataOf(bytes), bytes.size(), &features) == VP8_STATUS_OK;
}

struct AnimDecoderFree {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// An animation is decoded into its whole canvas (frames may cover only part
// of it), so it is held to the size a PNG is: it cannot be decoded smaller.
bool decodeFirstFrame(const std::string& bytes, ImageRows& rows, std::string& why) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        why = "broken WebP animation";
        return false;
    }
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    // Borrows the string's memory without copying it, so bytes must outlive the decoder.
    WebPData data{dataOf(bytes), bytes.size()};
    // The demuxer reads the frames' headers, not their pixels: 2 000 frames cost little.
    std::unique_ptr<WebPAnimDecoder, AnimDecoderFree> decoder(WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) {
        why = "broken WebP animation";
        return false;
    }
    if (!withinLimits(info.canvas_width, info.canvas_height, why)) return false;
    // Widened before multiplying: in 32 bits a canvas of 65536x65536 would wrap to 0 and pass.
    if (static_cast<long long>(info.canvas_width) * info.canvas_height > kMaxPngPixels) {
        why = "WebP animation too large (" + std::to_string(info.canvas_width) + "x" +
              std::to_string(info.canvas_height) + ")";
        return false;
    }
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    // The canvas belongs to the decoder and is freed with it, so the rows are handed over before
    // this function returns.
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas) {
        why = "broken WebP animation";
        return false;
    }
    const int width = static_cast<int>(info.canvas_width), height = static_cast<int>(info.canvas_height);
    rows.begin(width, height, width, height);
    for (int y = 0; y < height; ++y) rows.row(canvas + static_cast<std::size_t>(y) * width * 4);
    return true;
}
}  // namespace

bool webpSize(const std::string& bytes, int& width, int& height) {
    // On failure width and height keep the values they had.
    WebPBitstreamFeatures features;
    if (!featuresOf(bytes, features)) return false;
    width = features.width;
    height = features.height;
    return true;
}

bool decodeWebp(const std::string& bytes, ImageRows& rows, std::string& why, int coverWidth, int coverHeight) {
    WebPDecoderConfig config;
    // The defaults must be set first: the header is then parsed straight into config.input, which
    // the size checks below read.
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(dataOf(bytes), bytes.size(), &config.input) != VP8_STATUS_OK) {
        why = "broken WebP";
        return false;
    }
    const int width = config.input.width, height = config.input.height;
    if (!withinLimits(width, height, why)) return false;
    if (config.input.has_animation) return decodeFirstFrame(bytes, rows, why);
    // The smallest size, keeping the shape, that covers the target on both sides.
    int decodedWidth = width, decodedHeight = height;
    // A target side of zero or less asks for the full size. The larger ratio wins, so both sides
    // are covered: 4000x2000 for a 500x500 target gives 0.125 and 0.25, hence 1000x500. The cap at
    // 1.0 means a picture is never enlarged.
    if (coverWidth > 0 && coverHeight > 0 && (coverWidth < width || coverHeight < height)) {
        const double scale = std::min(1.0, std::max(static_cast<double>(coverWidth) / width,
                                                    static_cast<double>(coverHeight) / height));
        // Rounding down could fall a pixel short of the target; the clamp keeps a very thin
        // picture at least one pixel wide.
        decodedWidth = std::clamp(static_cast<int>(std::ceil(width * scale)), 1, width);
        decodedHeight = std::clamp(static_cast<int>(std::ceil(height * scale)), 1, height);
    }
    config.output.colorspace = MODE_RGBA;
    if (decodedWidth != width || decodedHeight != height) {
        config.options.use_scaling = 1;
        config.options.scaled_width = decodedWidth;
        config.options.scaled_height = decodedHeight;
    }
    if (WebPDecode(dataOf(bytes), bytes.size(), &config) != VP8_STATUS_OK) {
        WebPFreeDecBuffer(&config.output);
        why = "broken WebP";
        return false;
    }
    // Refers into config.output, so it is valid only until the buffer is freed below. Rows are
    // stepped by libwebp's stride, not by width times 4.
    const WebPRGBABuffer& rgba = config.output.u.RGBA;
    rows.begin(width, height, config.output.width, config.output.height);
    for (int y = 0; y < config.output.height; ++y) rows.row(rgba.rgba + static_cast<std::size_t>(y) * rgba.stride);
    WebPFreeDecBuffer(&config.output);
    return true;
}

}  // namespace platform::codecs
