#include "pictures/picture_loader.h"

#include "pictures/orientation.h"
#include "pictures/resources.h"
#include "pictures/stretch.h"
#include "pictures/tga_reader.h"
#include "platform/ascii_text.h"
#include "platform/cancel_token.h"
#include "platform/exif_facts.h"
#include "platform/http.h"
#include "platform/image_decode.h"
#include "platform/platform.h"
#include "platform/web_cache.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace {
constexpr std::size_t kMaxPictureBytes = 32u << 20;

bool readFile(const std::string& path, std::string& bytes) {
    bool cut = false;
    std::optional<std::string> read = platform::readFile(path, kMaxPictureBytes, &cut);
    if (!read || cut) return false;
    bytes = std::move(*read);
    return true;
}

// Always relative to the current directory; a backslash separates folders.
std::string localPath(const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return "./" + path;
}

bool endsWithTga(const std::string& name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    return asciiLower(name.substr(dot + 1)) == "tga";
}

// The decoder's rows, stretched into the texture as they come.
class StretchedRows : public platform::ImageRows {
public:
    StretchedRows(int width, int height) : width(width), height(height) {}
    void begin(int pictureWidth_, int pictureHeight_, int decodedWidth, int decodedHeight) override {
        pictureWidth = pictureWidth_;
        pictureHeight = pictureHeight_;
        stretcher.emplace(decodedWidth, decodedHeight, width, height);
        rowBytes = static_cast<std::size_t>(decodedWidth) * 4;
    }
    // A photo is shown opaque: a see-through pixel (a PNG's) is taken as
    // lying over black, so that whatever colour a transparent area happens
    // to store never shows, and soft edges darken as they would over black.
    void row(const unsigned char* rgba) override {
        const std::size_t bytes = rowBytes;
        std::size_t i = 3;
        while (i < bytes && rgba[i] == 255) i += 4;
        if (i >= bytes) {
            stretcher->addRow(rgba);
            return;
        }
        over.assign(rgba, rgba + bytes);
        for (std::size_t p = 0; p < bytes; p += 4)
            for (std::size_t c = 0; c < 3; ++c) over[p + c] = static_cast<unsigned char>((over[p + c] * over[p + 3] + 127) / 255);
        stretcher->addRow(over.data());
    }
    std::vector<std::uint8_t> take() { return stretcher ? stretcher->take() : std::vector<std::uint8_t>(); }

    int pictureWidth = 0, pictureHeight = 0;

private:
    int width, height;
    std::optional<RowStretcher> stretcher;
    std::size_t rowBytes = 0;
    std::vector<unsigned char> over;
};
}  // namespace

TextureSize photoTextureSize(int pictureWidth, int pictureHeight, int maxSide, bool turned, ShownBox box) {
    if (turned) std::swap(pictureWidth, pictureHeight);
    if (box.width > 0 && box.height > 0 && pictureWidth > 0 && pictureHeight > 0 &&
        (pictureWidth > box.width || pictureHeight > box.height)) {
        const double scale = std::min(static_cast<double>(box.width) / pictureWidth,
                                      static_cast<double>(box.height) / pictureHeight);
        pictureWidth = static_cast<int>(std::ceil(pictureWidth * scale));
        pictureHeight = static_cast<int>(std::ceil(pictureHeight * scale));
    }
    TextureSize size;
    size.width = textureSide(std::max(pictureWidth, 1), maxSide);
    size.height = textureSide(std::max(pictureHeight, 1), maxSide);
    size.coverWidth = turned ? size.height : size.width;
    size.coverHeight = turned ? size.width : size.height;
    return size;
}

bool pictureIsDownloaded(const std::string& name) { return platform::isWebAddress(name); }

int textureSide(int pictureSide, int maxSide) {
    // The smallest power of two that holds the side: a larger one would only
    // hold the same picture stretched, at four times the memory and upload.
    long long side = 1;
    while (side < pictureSide && side < maxSide) side *= 2;
    return static_cast<int>(std::min<long long>(side, maxSide));
}

void defineTexture(const PictureTexture& texture, const unsigned char* pixels, TextureFilter filter) {
    GLint components = texture.format == GL_RGBA ? 4 : 3;
    glBindTexture(GL_TEXTURE_2D, texture.textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    if (filter == TextureFilter::Linear) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, components, texture.width, texture.height, 0, texture.format, GL_UNSIGNED_BYTE,
                 pixels);
}

bool PictureLoader::readTgaBytes(const std::string& bytes, PictureTexture& texture) {
    TgaHeaderInfo info;
    std::vector<std::uint8_t> pixels;
    bool ok = readTga(bytes, info, pixels);
    if (bytes.size() >= 18) {
        texture.width = info.width;
        texture.height = info.height;
        texture.format = info.bytesPerPixel == 3 ? GL_RGB : GL_RGBA;
    }
    if (!ok) return false;
    glGenTextures(1, &texture.textureId);
    defineTexture(texture, pixels.data(), filter);
    return true;
}

namespace {
// A photo's texture is at most 2048 on a side (or the driver's limit when smaller).
int photoMaxSide(int maxTextureSide) { return std::min(maxTextureSide > 0 ? maxTextureSide : 1024, kMaxPhotoTextureSide); }

// A JPEG, PNG, WebP or (from the user's folders) HEIF's bytes into `out`,
// turned upright; the bytes are let go as soon as they are decoded.
DecodedPicture decodeBytes(std::string bytes, int maxTextureSide, ShownBox box, bool fromFolder) {
    DecodedPicture out;
    if (!fromFolder && platform::pictureKind(bytes) == platform::PictureKind::Heif) {
        out.error = "HEIF pictures are read from the user's own folders only";
        return out;
    }
    const int maxSide = photoMaxSide(maxTextureSide);
    int width = 0, height = 0;
    if (!platform::pictureSize(bytes, width, height, fromFolder)) width = height = 1;
    // A JPEG's or a WebP's EXIF turns it; a HEIF comes out of its decoder turned.
    const platform::ExifFacts exif = platform::readExifFacts(bytes, fromFolder);
    const bool turned = turnsQuarter(exif.orientation);
    const TextureSize size = photoTextureSize(width, height, maxSide, turned, box);
    out.width = size.width;
    out.height = size.height;
    out.taken = exif.taken;
    // The decoder hands each row, at a scale no larger than the texture needs,
    // straight to the stretch: the decoded picture is never held whole. The
    // stretch fills a texture in the picture's own orientation, turned after.
    StretchedRows stretched(size.coverWidth, size.coverHeight);
    if (!platform::decodeImageRows(bytes, stretched, out.error, size.coverWidth, size.coverHeight, fromFolder)) return out;
    std::string().swap(bytes);
    out.pictureWidth = turned ? stretched.pictureHeight : stretched.pictureWidth;
    out.pictureHeight = turned ? stretched.pictureWidth : stretched.pictureHeight;
    out.pixels = orientPixels(stretched.take(), size.coverWidth, size.coverHeight, exif.orientation);
    for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    out.ok = true;
    // The decoder's buffers are free now: their pages go back (this thread's arena).
    platform::releaseFreeMemory();
    return out;
}

// A TGA from the user's own folder: read whole (the format has no scales),
// its rows as the file has them, stretched into the texture.
DecodedPicture decodeTga(const std::string& bytes, int maxTextureSide, ShownBox box) {
    DecodedPicture out;
    TgaHeaderInfo info;
    std::vector<std::uint8_t> pixels;
    if (!readTga(bytes, info, pixels)) {
        out.error = "not a TGA picture the saver reads";
        return out;
    }
    if (static_cast<long long>(info.width) * info.height > platform::kMaxPngPixels) {
        out.error = "picture too large (" + std::to_string(info.width) + "x" + std::to_string(info.height) + ")";
        return out;
    }
    // Bottom row first in the file; the stretch takes the top row first.
    const std::size_t from = static_cast<std::size_t>(info.bytesPerPixel);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(info.width) * info.height * 4);
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(info.height - 1 - y) * info.width + x) * from];
            std::uint8_t* q = &rgba[(static_cast<std::size_t>(y) * info.width + x) * 4];
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            q[3] = 255;
        }
    std::vector<std::uint8_t>().swap(pixels);
    const TextureSize size = photoTextureSize(info.width, info.height, photoMaxSide(maxTextureSide), false, box);
    out.width = size.width;
    out.height = size.height;
    out.pictureWidth = info.width;
    out.pictureHeight = info.height;
    out.pixels = stretchBilinear(rgba.data(), info.width, info.height, size.width, size.height);
    out.ok = true;
    return out;
}
}  // namespace

DecodedPicture decodePicture(const std::string& name, int maxTextureSide, const platform::CancelToken* cancel,
                             ShownBox box) {
    DecodedPicture out;
    const bool isUrl = pictureIsDownloaded(name);
    if (endsWithTga(name)) {
        out.error = "TGA pictures are read from local files only";
        return out;
    }
    std::string bytes;
    if (isUrl) {
        platform::HttpLimits limits;
        limits.maxBytes = kMaxPictureBytes;
        platform::CachedFetch got = platform::fetchThroughCache(name, platform::CacheKind::Picture, limits, cancel);
        if (!got.ok) {
            out.error = got.error;
            return out;
        }
        bytes = std::move(got.bytes);
    } else if (!readFile(localPath(name), bytes)) {
        out.error = "cannot read " + name;
        return out;
    }
    return decodeBytes(std::move(bytes), maxTextureSide, box, false);
}

DecodedPicture decodePictureFile(const std::string& path, int maxTextureSide, const platform::CancelToken* cancel,
                                 ShownBox box) {
    std::string bytes;
    if (cancel && cancel->cancelled()) return {};
    if (!readFile(path, bytes)) {
        DecodedPicture out;
        out.error = "cannot read " + path;
        return out;
    }
    if (endsWithTga(path)) return decodeTga(bytes, maxTextureSide, box);
    return decodeBytes(std::move(bytes), maxTextureSide, box, true);
}

bool PictureLoader::uploadPicture(const DecodedPicture& picture, PictureTexture& texture) {
    if (!picture.ok) return false;
    texture.width = picture.width;
    texture.height = picture.height;
    texture.pictureWidth = picture.pictureWidth;
    texture.pictureHeight = picture.pictureHeight;
    texture.format = GL_RGBA;
    glGenTextures(1, &texture.textureId);
    defineTexture(texture, picture.pixels.data(), filter);
    return true;
}

bool PictureLoader::loadPicture(const std::string& name, PictureTexture& texture) {
    if (endsWithTga(name)) {
        if (pictureIsDownloaded(name)) return false;  // the TGA reader reads local files only
        std::string bytes;
        if (!readFile(localPath(name), bytes)) return false;
        return readTgaBytes(bytes, texture);
    }
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    return uploadPicture(decodePicture(name, maxSide), texture);
}

bool PictureLoader::loadResourceTga(int id, const std::string& type, PictureTexture& texture) {
    auto bytes = findResource(id, type);
    if (!bytes) return false;
    return readTgaBytes(std::string(*bytes), texture);
}

void PictureLoader::deleteTexture(PictureTexture& texture) {
    glDeleteTextures(1, &texture.textureId);
    // A deleted name may be given out again to another record; never delete it twice.
    texture.textureId = 0;
}
