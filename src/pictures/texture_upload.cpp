/*
 * Holds one decoded picture and a pointer to the caller's record between calls. begin() settles
 * the texture's name and sizes, step() copies rows upward from `nextRow`, and drop() ends the
 * upload, whether step() has finished or the caller gives up. A null `target` means idle.
 */
#include "pictures/texture_upload.h"

#include "platform/memory.h"

#include <algorithm>

void TextureUpload::begin(DecodedPicture&& decoded, PictureTexture& texture, TextureFilter filter) {
    picture = std::move(decoded);
    target = &texture;
    nextRow = 0;
    // The format must match too, since step() writes RGBA rows into whatever storage is there.
    const bool reuse = texture.textureId != 0 && texture.width == picture.width && texture.height == picture.height &&
                       texture.format == GL_RGBA;
    if (!reuse && texture.textureId != 0) {
        glDeleteTextures(1, &texture.textureId);
        texture.textureId = 0;
    }
    texture.width = picture.width;
    texture.height = picture.height;
    texture.pictureWidth = picture.pictureWidth;
    texture.pictureHeight = picture.pictureHeight;
    texture.format = GL_RGBA;
    if (reuse) return;
    glGenTextures(1, &texture.textureId);
    // Storage only; the rows follow in step().
    defineTexture(texture, nullptr, filter);
}

bool TextureUpload::step(std::size_t budgetBytes) {
    if (!target) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    // At least one row goes in, so a budget smaller than a row still makes progress. At 2048
    // texels wide a row is 8192 bytes, so 4 MiB gives 512 rows and a 2048-row picture takes four
    // calls.
    const int rows = std::max(1, static_cast<int>(budgetBytes / std::max<std::size_t>(rowBytes, 1)));
    const int count = std::min(rows, picture.height - nextRow);
    glBindTexture(GL_TEXTURE_2D, target->textureId);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, nextRow, picture.width, count, GL_RGBA, GL_UNSIGNED_BYTE,
                    picture.pixels.data() + static_cast<std::size_t>(nextRow) * rowBytes);
    nextRow += count;
    if (nextRow < picture.height) return false;
    drop();
    return true;
}

void TextureUpload::drop() {
    target = nullptr;
    // Noted before the picture is cleared, so that dropping an idle upload skips the release.
    const bool held = !picture.pixels.empty();
    picture = DecodedPicture{};
    if (held) platform::releaseFreeMemory();
}
