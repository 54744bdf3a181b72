// mode_background.h: a feed mode's background: the built-in picture, tinted
// by its entry of the show's palette, which F8 steps and a setting keeps.
// The entry is read when the mode is made (no OpenGL then); the picture and
// its quad are made when the mode starts and freed when it stops.
#pragma once

#include "layer/gl_layer.h"
#include "pictures/picture_loader.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>

class ModeBackground {
public:
    // The entry kept under `setting`; `fallback` when none is kept or it is
    // negative (only F8 keeps it in range; an edited settings file might not).
    ModeBackground(const char* setting, std::int32_t fallback);

    void create(PictureLoader& loader, const BackgroundPalette& palette);
    void release(PictureLoader& loader);
    // F8: the next entry, kept under the setting, and the quad recorded in its tint.
    void nextColour(const BackgroundPalette& palette);

    std::int32_t index() const { return entry; }
    const std::array<float, 3>& tint(const BackgroundPalette& palette) const {
        return palette[static_cast<std::size_t>(entry)];
    }
    GLuint texture() const { return picture.textureId; }
    GLuint list() const { return quad; }

private:
    const char* setting;
    std::int32_t entry;
    PictureTexture picture;
    GLuint quad = 0;
};
