// texture_upload.h: a decoded picture handed to OpenGL a strip at a time.
//
// A 2048 x 2048 photo is 16 MiB of texels; sent in one call it makes one
// frame much longer than its neighbours on a software renderer. begin()
// makes the texture (empty) at once, step() sends the next rows within a byte
// budget, one call a frame, until the whole picture is in. Making the storage
// of a large texture is itself a long frame, so a texture already of the
// picture's size is filled again instead. Window thread only.
#pragma once

#include "pictures/picture_loader.h"

#include <cstddef>

class TextureUpload {
public:
    // Takes the pixels; `texture` receives the texture (its own, when it has
    // one of this size; otherwise a new one) and must stay where it is until
    // the upload is done or dropped.
    void begin(DecodedPicture&& picture, PictureTexture& texture, TextureFilter filter);
    // True when the last rows went in (and then the upload is over).
    bool step(std::size_t budgetBytes = kStripBytes);
    bool active() const { return target != nullptr; }
    // Forgets the upload; the texture stays with its owner, who deletes it.
    void drop();

    static constexpr std::size_t kStripBytes = 4u << 20;

private:
    DecodedPicture picture;
    PictureTexture* target = nullptr;
    int nextRow = 0;
};
