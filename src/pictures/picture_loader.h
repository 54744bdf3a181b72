// picture_loader.h: pictures into OpenGL textures, for every mode.
//
// A picture named by a web address or a file, or the background TGA built into
// the program, is decoded and handed to OpenGL as a new texture in the caller's
// PictureTexture. The loader owns no texture: callers give theirs back through
// deleteTexture. A texture name is generated only after a successful decode.
#pragma once

#include <GL/gl.h>

#include "platform/platform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform { class CancelToken; }

enum class TextureFilter : std::int32_t { Nearest = 0, Linear = 1 };

// A texture's name and sizes. Whoever made the texture deletes it, once
// (PictureLoader::deleteTexture); so the record is move-only: a copy could
// delete the name a second time, after it was given to another texture.
struct PictureTexture {
    PictureTexture() = default;
    PictureTexture(const PictureTexture&) = delete;
    PictureTexture& operator=(const PictureTexture&) = delete;
    PictureTexture(PictureTexture&& other) noexcept { *this = std::move(other); }
    // The texture moved over must have been deleted already.
    PictureTexture& operator=(PictureTexture&& other) noexcept {
        textureId = std::exchange(other.textureId, 0);
        width = other.width;
        height = other.height;
        pictureWidth = other.pictureWidth;
        pictureHeight = other.pictureHeight;
        format = other.format;
        return *this;
    }
    ~PictureTexture() = default;

    GLuint textureId = 0;
    std::int32_t width = 0;          // texture size in texels
    std::int32_t height = 0;
    std::int32_t pictureWidth = 0;   // the picture's own size in pixels (JPEG and PNG route)
    std::int32_t pictureHeight = 0;
    GLenum format = GL_RGB;          // GL_RGB or GL_RGBA
};

// A picture decoded and stretched to its texture's size, not yet in OpenGL;
// a photo turned upright as its EXIF orientation says.
struct DecodedPicture {
    bool ok = false;
    std::string error;
    std::vector<std::uint8_t> pixels;  // RGBA, bottom row first, width x height, upright
    std::int32_t width = 0;            // texture size
    std::int32_t height = 0;
    std::int32_t pictureWidth = 0;     // the picture's own size as shown (upright)
    std::int32_t pictureHeight = 0;
    std::optional<platform::LocalTime> taken;  // when the photo was taken, as its EXIF says
};

// The most screen pixels a photo is shown on, across and down (none: 0). A
// larger picture is shown shrunk to fit, keeping its shape, so its texture
// need hold no more than that: more would cost memory and upload time and,
// sampled down several times over, only shimmer.
struct ShownBox {
    int width = 0, height = 0;
};

// Any thread (the loader's): a JPEG, PNG or WebP named by a web address (through the
// disk cache) or by a file, decoded and stretched for a texture whose sides
// are at most `maxTextureSide`, and no larger than showing it in `box` needs.
// The slow half of loadPicture.
DecodedPicture decodePicture(const std::string& name, int maxTextureSide, const platform::CancelToken* cancel = nullptr,
                             ShownBox box = {});

// Any thread: a picture of the user's own folders, by its path (JPEG, PNG, WebP, HEIF or
// TGA by its name), decoded as decodePicture decodes one.
DecodedPicture decodePictureFile(const std::string& path, int maxTextureSide, const platform::CancelToken* cancel = nullptr,
                                 ShownBox box = {});

// The loader's routing: whether loadPicture and decodePicture download `name`
// (a web address by the platform's rule, the one test of what leaves the
// program) or read it as a file relative to the current folder. A mode that
// shows what a feed names asks platform::isWebAddress itself, before this.
bool pictureIsDownloaded(const std::string& name);

class PictureLoader {
public:
    virtual ~PictureLoader() = default;

    // The filtering of every texture made from now on.
    void setFilter(TextureFilter value) { filter = value; }
    // A web address (http:// or https://, in any letter case) or a file
    // relative to the current directory. Names ending "tga" go to the TGA
    // reader, which reads local files only; others must be JPEG, PNG or WebP.
    bool loadPicture(const std::string& name, PictureTexture& texture);
    // A TGA picture built into the program (106, "IDL_TGA": the background).
    bool loadResourceTga(int id, const std::string& type, PictureTexture& texture);
    // Window thread: a decoded picture into a new texture of `texture`, whole.
    bool uploadPicture(const DecodedPicture& picture, PictureTexture& texture);
    // Deletes the record's texture and clears its name.
    void deleteTexture(PictureTexture& texture);

    TextureFilter filter = TextureFilter::Nearest;

private:
    bool readTgaBytes(const std::string& bytes, PictureTexture& texture);
};

// The largest side of a photo's texture, whatever the driver allows: a
// hostile picture of 8000 x 8000 then costs a 16 MiB texture, not a 1 GiB one.
constexpr int kMaxPhotoTextureSide = 2048;

// Window thread: the bound parameters (clamping, `filter`) and the storage of
// `texture`'s name, filled with `pixels` (storage only when null).
void defineTexture(const PictureTexture& texture, const unsigned char* pixels, TextureFilter filter);

// The smallest power of two at least as long as a picture side, never above the GL limit.
int textureSide(int pictureSide, int maxSide);

// A photo's texture, and the least the decoder must give to fill it without
// enlarging (a JPEG is decoded scaled down as far as that allows). The one
// place that sizes a photo. `pictureWidth` x `pictureHeight` is the picture
// as stored; turned a quarter (EXIF orientations 5-8) its texture is sized
// for it as shown, and the cover's sides are the texture's swapped. A picture
// larger than `box` is sized as shrunk to fit it.
struct TextureSize {
    int width = 0, height = 0;            // the texture, for the picture as shown
    int coverWidth = 0, coverHeight = 0;  // in the picture's own rows and columns
};
TextureSize photoTextureSize(int pictureWidth, int pictureHeight, int maxSide, bool turned = false,
                             ShownBox box = {});
