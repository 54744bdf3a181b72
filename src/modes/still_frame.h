// still_frame.h: a frame that stays the same for many frames (a photo held
// on screen), kept as a texture the size of the viewport and drawn back pixel
// for pixel: one unfiltered, unblended quad in place of everything it shows.
#pragma once

#include <GL/gl.h>

#include <string>

class StillFrame {
public:
    StillFrame() = default;
    StillFrame(const StillFrame&) = delete;
    StillFrame& operator=(const StillFrame&) = delete;
    ~StillFrame() = default;  // the texture goes with the context, or in release()

    // Whether the copy held was made under `key` for the current viewport.
    bool holds(const std::string& key) const;
    // Draws the copy over the whole viewport; what was under it is replaced.
    void draw() const;
    // Copies what the viewport shows now (the back buffer), under `key`.
    void keep(const std::string& key);
    // The copy no longer stands for anything (the texture stays for the next).
    void forget() { keptKey.clear(); }
    bool kept() const { return !keptKey.empty(); }
    void release();
    // Copies the viewport and draws the copy back (the same pixels): done where
    // a frame may be slow (a mode's start, behind black), so that the driver's
    // first-use work on these paths does not fall on a frame in view.
    void prepare();

private:
    GLuint texture = 0;
    int width = 0, height = 0;  // the texture's, which is the viewport's
    int x = 0, y = 0;
    std::string keptKey;
};
