// JPEG through TurboJPEG, PNG through libpng's simplified API.
#include "platform/image_decode.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {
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

// The smallest scale (of those TurboJPEG offers) whose result still covers the target.
void scaledSize(int width, int height, int coverWidth, int coverHeight, int& outWidth, int& outHeight) {
    outWidth = width;
    outHeight = height;
    if (coverWidth <= 0 || coverHeight <= 0) return;
    int count = 0;
    tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors && i < count; ++i) {
        const int w = TJSCALED(width, factors[i]), h = TJSCALED(height, factors[i]);
        if (w >= std::min(coverWidth, width) && h >= std::min(coverHeight, height) &&
            static_cast<long long>(w) * h < static_cast<long long>(outWidth) * outHeight) {
            outWidth = w;
            outHeight = h;
        }
    }
}

bool decodeJpeg(const std::string& bytes, DecodedImage& out, std::string& why, int coverWidth, int coverHeight) {
    tjhandle handle = tjInitDecompress();
    if (!handle) {
        why = "no JPEG decoder";
        return false;
    }
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    bool ok = tjDecompressHeader3(handle, data, size, &width, &height, &subsampling, &colorspace) == 0;
    if (!ok) why = std::string("broken JPEG: ") + tjGetErrorStr2(handle);
    ok = ok && withinLimits(width, height, why);
    if (ok) {
        out.pictureWidth = width;
        out.pictureHeight = height;
        scaledSize(width, height, coverWidth, coverHeight, out.width, out.height);
        out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
        // Limit progressive scans: a crafted file with thousands of them is a known stall.
        // Minor damage (extraneous bytes, data cut a little short) is only a
        // warning: the picture is shown as every viewer shows it.
        if (tjDecompress2(handle, data, size, out.rgba.data(), out.width, 0, out.height, TJPF_RGBA, TJFLAG_LIMITSCANS) != 0 &&
            tjGetErrorCode(handle) != TJERR_WARNING) {
            why = std::string("broken JPEG: ") + tjGetErrorStr2(handle);
            ok = false;
        }
    }
    tjDestroy(handle);
    if (!ok) out = DecodedImage{};
    return ok;
}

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

bool pictureSize(const std::string& bytes, int& width, int& height) {
    auto starts = [&](const char* magic, std::size_t n) { return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0; };
    if (starts("\xFF\xD8\xFF", 3)) {
        tjhandle handle = tjInitDecompress();
        if (!handle) return false;
        int subsampling = 0, colorspace = 0;
        bool ok = tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                                      &colorspace) == 0;
        tjDestroy(handle);
        return ok;
    }
    if (starts("\x89PNG\r\n\x1A\n", 8)) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        png_image_free(&image);
        return true;
    }
    return false;
}

bool decodeImage(const std::string& bytes, DecodedImage& out, std::string& why, int coverWidth, int coverHeight) {
    out = DecodedImage{};
    auto starts = [&](const char* magic, std::size_t n) { return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0; };
    if (starts("\xFF\xD8\xFF", 3)) return decodeJpeg(bytes, out, why, coverWidth, coverHeight);
    if (starts("\x89PNG\r\n\x1A\n", 8)) return decodePng(bytes, out, why);
    why = bytes.empty() ? "empty picture" : "not a JPEG or PNG picture";
    return false;
}

}  // namespace platform
