// still_frame.h: a frame that stays the same for many frames (a photo held
// on screen), kept as a texture the size of the viewport and drawn back pixel
// for pixel: one unfiltered, unblended quad in place of everything it shows.
// Each of the frame's viewports (one a display) keeps a copy of its own.
#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

class StillFrame {
public:
    StillFrame() = default;
    StillFrame(const StillFrame&) = delete;
    StillFrame& operator=(const StillFrame&) = delete;
    ~StillFrame() = default;  // the texture goes with the context, or in release()

    // Whether viewport number `view`'s copy was made under `key` for the current viewport.
    bool holds(const std::string& key, int view = 0) const;
    // Draws viewport `view`'s copy over the whole viewport; what was under it is replaced.
    void draw(int view = 0) const;
    // Draws the part of viewport `view`'s copy inside the window rectangle
    // x, y, width, height (pixels, from the lower left), blended over what is
    // there at opacity `alpha`, as a textured quad of that colour would be.
    void drawBlended(int view, float alpha, int x, int y, int width, int height) const;
    // Copies what the viewport shows now (the back buffer), under `key`, as viewport `view`'s.
    void keep(const std::string& key, int view = 0);
    // No copy stands for anything any more (the textures stay for the next).
    void forget();
    bool kept() const;
    void release();
    // Copies the viewport and draws the copy back (the same pixels): done where
    // a frame may be slow (a mode's start, behind black), so that the driver's
    // first-use work on these paths does not fall on a frame in view.
    void prepare();

private:
    struct Copy {
        GLuint texture = 0;
        int width = 0, height = 0;  // the texture's, which is the viewport's
        int x = 0, y = 0;
        std::string keptKey;
    };
    const Copy* copyOf(int view) const;
    void drawQuad(const Copy& copy) const;
    std::vector<Copy> copies;
};
