// JPEG through TurboJPEG, PNG through libpng's simplified API.
#include "image_decode.h"

#include <png.h>
#include <turbojpeg.h>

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

bool decodeJpeg(const std::string& bytes, DecodedImage& out, std::string& why) {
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
        out.width = width;
        out.height = height;
        out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
        // Limit progressive scans: a crafted file with thousands of them is a known stall.
        // Minor damage (extraneous bytes, data cut a little short) is only a
        // warning: the picture is shown as every viewer shows it.
        if (tjDecompress2(handle, data, size, out.rgba.data(), width, 0, height, TJPF_RGBA, TJFLAG_LIMITSCANS) != 0 &&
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
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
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

bool decodeImage(const std::string& bytes, DecodedImage& out, std::string& why) {
    out = DecodedImage{};
    auto starts = [&](const char* magic, std::size_t n) { return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0; };
    if (starts("\xFF\xD8\xFF", 3)) return decodeJpeg(bytes, out, why);
    if (starts("\x89PNG\r\n\x1A\n", 8)) return decodePng(bytes, out, why);
    why = bytes.empty() ? "empty picture" : "not a JPEG or PNG picture";
    return false;
}

}  // namespace platform
