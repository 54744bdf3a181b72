// null_mode.h: the default mode. The user's name in large letters, the time
// and the date below it, each line now and then spinning twice round and back;
// the computer's name at the bottom left; digit rings on F6; help on F1.
// Needs no network.
#pragma once

#include "layer/nimbra_mode.h"
#include "pictures/picture_loader.h"

#include <array>
#include <string>

extern const std::array<float, 256> bellCurve;

class NULL_Mode : public Nimbra_Mode {
public:
    explicit NULL_Mode(GLLayer& show);
    ~NULL_Mode() override = default;
    std::string name() override { return "NULL_Mode"; }
    std::string shownItem() const override { return "clock"; }
    void start() override;
    void stop() override;
    void step() override;
    void handleKeys() override;
    void draw() override;
    void drawStatus() override;
    void drawHint() override;
    void drawHelp() override;

    // The turn of a line this frame for its spin value, which starts again at
    // `reset` once past 720: 0 up to 360, then two turns one way and back.
    static float spinDegrees(float& value, float reset);

    // What moves from frame to frame: each line's spin value and the rings'
    // angles, and the frame rate the help panel shows, counted over every frame.
    struct Motion {
        std::array<float, 3> spins{90, 45, 0};  // user name, time, date
        std::array<float, 5> rings{180, 135, 155, 120, 170};
        std::int32_t fps = 0, frameCount = 0;
    };

    // What the show is at.
    const Motion& motion() const { return motion_; }
    bool ringsShown() const { return drawbg; }
    const std::string& userName() const { return userName_; }
    bool showsComputerName() const { return hasComputerName; }
    const std::string& clockText() const { return clockText_; }
    const std::array<std::string, 5>& digitTexts() const { return digitTexts_; }
    const PictureTexture& backgroundTexture() const { return backgroundTexture_; }
    GLuint backgroundList() const { return backgroundList_; }

    // For tests and benchmarks: the rings on or off, not saved; the lines, or
    // the rings, at the start of their turn, facing the viewer.
    void showRings(bool shown) { drawbg = shown; }
    void faceLines() { motion_.spins = {0, 0, 0}; }
    void faceRings() { motion_.rings = {0, 0, 0, 0, 0}; }

private:
    void drawRings(float s) const;

    Motion motion_;
    // What the frame last stepped shows: each line's turn, the rings' angles
    // and the frame rate on the help panel.
    std::array<float, 3> shownSpins{};
    std::array<float, 5> shownRings{};
    std::int32_t shownFps = 0;
    std::array<std::string, 5> digitTexts_;
    std::string userName_, computerName;
    bool hasComputerName = false;
    std::string clockText_, calendarText;
    std::int32_t lastSecond = 0, currentSecond = 0;
    PictureTexture backgroundTexture_;
    GLuint backgroundList_ = 0, stripList = 0;
    // F6's switch (saved): the digit rings around the viewer. Never the
    // background picture, which is always drawn.
    bool drawbg = false;
    std::int32_t rgbidx = 1;  // the background's palette entry
};
