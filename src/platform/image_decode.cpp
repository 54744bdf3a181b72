// JPEG through libjpeg-turbo (TurboJPEG for the header and the scales), PNG
// through libpng's simplified API; WebP and HEIF in their own files.
#include "platform/image_decode.h"

#include "platform/picture_codecs.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// After <cstdio>: jpeglib.h needs FILE and size_t.
#include <jpeglib.h>

namespace platform {
namespace codecs {
bool withinLimits(long long width, long long height, std::string& why) {
    if (width <= 0 || height <= 0) {
        why = "picture has no pixels";
        return false;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
        why = "picture too large (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    return true;
}
}  // namespace codecs

namespace {
using codecs::withinLimits;

// The smallest scale (of those TurboJPEG offers) whose result still covers
// the target on both sides; full size for a picture no larger than it.
tjscalingfactor scaleFor(int width, int height, int coverWidth, int coverHeight) {
    tjscalingfactor best{1, 1};
    if (coverWidth <= 0 || coverHeight <= 0) return best;
    long long bestPixels = static_cast<long long>(width) * height;
    int count = 0;
    tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors && i < count; ++i) {
        const int w = TJSCALED(width, factors[i]), h = TJSCALED(height, factors[i]);
        if (w >= std::min(coverWidth, width) && h >= std::min(coverHeight, height) &&
            static_cast<long long>(w) * h < bestPixels) {
            best = factors[i];
            bestPixels = static_cast<long long>(w) * h;
        }
    }
    return best;
}

// libjpeg's errors end in a jump back to decodeJpeg, never a return into the library.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void failJpeg(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// Minor damage (extraneous bytes, data cut a little short) is only a warning:
// the picture is shown as every viewer shows it, and nothing is printed.
void quietJpeg(j_common_ptr) {}

// A crafted progressive file with thousands of scans is a known stall: stop
// where TurboJPEG's TJFLAG_LIMITSCANS stops.
constexpr int kMaxJpegScans = 500;
void limitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (!info->is_decompressor || decompress->input_scan_number <= kMaxJpegScans) return;
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::snprintf(error->message, sizeof error->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(error->jump, 1);
}

// A CMYK row into RGBA in place, ink taken away from white (no colour
// profile). Files with Adobe's marker, as nearly all CMYK JPEGs are, store
// the inks inverted (255: none).
void cmykToRgba(unsigned char* row, unsigned width, bool inverted) {
    for (unsigned x = 0; x < width; ++x, row += 4) {
        unsigned c = row[0], m = row[1], y = row[2], k = row[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        row[0] = static_cast<unsigned char>((c * k + 127) / 255);
        row[1] = static_cast<unsigned char>((m * k + 127) / 255);
        row[2] = static_cast<unsigned char>((y * k + 127) / 255);
        row[3] = 255;
    }
}

// Out of line: no string of the failure's message lives in the frame that
// setjmp returns to a second time.
[[gnu::noinline]] bool jpegFailed(jpeg_decompress_struct& info, const JpegError& error, std::string& why) {
    jpeg_destroy_decompress(&info);
    why = std::string("broken JPEG: ") + error.message;
    return false;
}

// Through libjpeg's own interface (TurboJPEG's decodes only whole pictures):
// one row is decoded at a time, at the chosen scale, and handed on.
bool decodeJpeg(const std::string& bytes, ImageRows& rows, std::string& why, int coverWidth, int coverHeight) {
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegError error;
    std::memset(&error, 0, sizeof error);
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = failJpeg;
    error.manager.output_message = quietJpeg;
    jpeg_progress_mgr progress;
    std::memset(&progress, 0, sizeof progress);
    progress.progress_monitor = limitScans;
    // Nothing below owns memory outside libjpeg's pools, so the jump leaks nothing.
    if (setjmp(error.jump)) return jpegFailed(info, error, why);
    jpeg_create_decompress(&info);
    // With no backing store, a picture needing more than this is an error, not an allocation.
    info.mem->max_memory_to_use = kMaxJpegWorkBytes;
    info.progress = &progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!withinLimits(info.image_width, info.image_height, why)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int pictureWidth = static_cast<int>(info.image_width), pictureHeight = static_cast<int>(info.image_height);
    const tjscalingfactor factor = scaleFor(pictureWidth, pictureHeight, coverWidth, coverHeight);
    info.scale_num = static_cast<unsigned>(factor.num);
    info.scale_denom = static_cast<unsigned>(factor.denom);
    // libjpeg turns no CMYK into RGB: those rows come as CMYK and are turned here.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    rows.begin(pictureWidth, pictureHeight, static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * 4, 1);
    while (info.output_scanline < info.output_height) {
        // A source in memory never suspends; should it, finishing below reports too few rows.
        if (jpeg_read_scanlines(&info, line, 1) != 1) break;
        if (cmyk) cmykToRgba(line[0], info.output_width, info.saw_Adobe_marker);
        rows.row(line[0]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Rows into one buffer, for decodeImage.
class WholeImage : public ImageRows {
public:
    explicit WholeImage(DecodedImage& out) : out(out) {}
    void begin(int pictureWidth, int pictureHeight, int width, int height) override {
        out.pictureWidth = pictureWidth;
        out.pictureHeight = pictureHeight;
        out.width = width;
        out.height = height;
        out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    }
    void row(const unsigned char* rgba) override {
        if (next >= out.height) return;
        const std::size_t stride = static_cast<std::size_t>(out.width) * 4;
        std::memcpy(out.rgba.data() + stride * static_cast<std::size_t>(next++), rgba, stride);
    }

private:
    DecodedImage& out;
    int next = 0;
};

bool decodePng(const std::string& bytes, DecodedImage& out, std::string& why) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        why = std::string("broken PNG: ") + image.message;
        return false;
    }
    if (!withinLimits(image.width, image.height, why)) {
        png_image_free(&image);
        return false;
    }
    if (static_cast<long long>(image.width) * image.height > kMaxPngPixels) {
        why = "PNG picture too large (" + std::to_string(image.width) + "x" + std::to_string(image.height) + ")";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = out.pictureWidth = static_cast<int>(image.width);
    out.height = out.pictureHeight = static_cast<int>(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        why = std::string("broken PNG: ") + image.message;
        png_image_free(&image);
        out = DecodedImage{};
        return false;
    }
    return true;
}
}  // namespace

PictureKind pictureKind(const std::string& bytes) {
    auto at = [&](std::size_t offset, const char* magic, std::size_t n) {
        return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
    };
    if (at(0, "\xFF\xD8\xFF", 3)) return PictureKind::Jpeg;
    if (at(0, "\x89PNG\r\n\x1A\n", 8)) return PictureKind::Png;
    if (at(0, "RIFF", 4) && at(8, "WEBP", 4)) return PictureKind::Webp;
    // An ISO file-type box: its size, "ftyp", the major brand, a version, the
    // compatible brands. HEVC's brands only (AVIF and others are not shown).
    if (at(4, "ftyp", 4) && bytes.size() >= 16) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        const std::size_t boxSize = std::size_t{b[0]} << 24 | std::size_t{b[1]} << 16 | std::size_t{b[2]} << 8 | b[3];
        const std::size_t end = std::min(boxSize, std::min<std::size_t>(bytes.size(), 4096));
        auto hevc = [&](std::size_t offset) {
            for (const char* brand : {"heic", "heix", "heim", "heis", "hevc", "hevx"})
                if (at(offset, brand, 4)) return true;
            return false;
        };
        if (hevc(8)) return PictureKind::Heif;
        if (at(8, "mif1", 4) || at(8, "msf1", 4))
            for (std::size_t offset = 16; offset + 4 <= end; offset += 4)
                if (hevc(offset)) return PictureKind::Heif;
    }
    return PictureKind::Unknown;
}

bool pictureSize(const std::string& bytes, int& width, int& height, bool allowHeif) {
    switch (pictureKind(bytes)) {
    case PictureKind::Jpeg: {
        tjhandle handle = tjInitDecompress();
        if (!handle) return false;
        int subsampling = 0, colorspace = 0;
        bool ok = tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                                      &colorspace) == 0;
        tjDestroy(handle);
        return ok;
    }
    case PictureKind::Png: {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        png_image_free(&image);
        return true;
    }
    case PictureKind::Webp: return codecs::webpSize(bytes, width, height);
    case PictureKind::Heif: return allowHeif && codecs::heifSize(bytes, width, height);
    case PictureKind::Unknown: break;
    }
    return false;
}

bool decodeImage(const std::string& bytes, DecodedImage& out, std::string& why, int coverWidth, int coverHeight,
                 bool allowHeif) {
    out = DecodedImage{};
    const PictureKind kind = pictureKind(bytes);
    if (kind == PictureKind::Png) return decodePng(bytes, out, why);
    if (kind == PictureKind::Unknown) {
        why = bytes.empty() ? "empty picture" : "not a JPEG, PNG, WebP or HEIF picture";
        return false;
    }
    WholeImage whole(out);
    if (decodeImageRows(bytes, whole, why, coverWidth, coverHeight, allowHeif)) return true;
    out = DecodedImage{};
    return false;
}

bool decodeImageRows(const std::string& bytes, ImageRows& rows, std::string& why, int coverWidth, int coverHeight,
                     bool allowHeif) {
    switch (pictureKind(bytes)) {
    case PictureKind::Jpeg: return decodeJpeg(bytes, rows, why, coverWidth, coverHeight);
    case PictureKind::Webp: return codecs::decodeWebp(bytes, rows, why, coverWidth, coverHeight);
    case PictureKind::Heif:
        if (allowHeif) return codecs::decodeHeif(bytes, rows, why);
        why = "HEIF pictures are read from the user's own folders only";
        return false;
    case PictureKind::Png:
    case PictureKind::Unknown: break;
    }
    DecodedImage image;
    if (!decodeImage(bytes, image, why, coverWidth, coverHeight)) return false;
    rows.begin(image.pictureWidth, image.pictureHeight, image.width, image.height);
    for (int y = 0; y < image.height; ++y) rows.row(image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4);
    return true;
}

}  // namespace platform
