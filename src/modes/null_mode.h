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

    std::array<float, 3> spinAngles{90, 45, 0};  // user name, time, date
    std::array<float, 5> ringAngles{180, 135, 155, 120, 170};
    // What the frame last stepped shows: each line's turn, the rings' angles
    // and the frame rate on the help panel.
    std::array<float, 3> shownSpins{};
    std::array<float, 5> shownRings{};
    std::int32_t shownFps = 0;
    std::array<std::string, 5> digitTexts;
    std::string userName, computerName;
    bool hasComputerName = false;
    std::string clockText, calendarText;
    std::int32_t lastSecond = 0, currentSecond = 0, fps = 0, frameCount = 0;
    PictureTexture backgroundTexture;
    GLuint backgroundList = 0, stripList = 0;
    // F6's switch (saved): the digit rings around the viewer. Never the
    // background picture, which is always drawn.
    bool drawbg = false;
    std::int32_t rgbidx = 1;  // the background's palette entry

private:
    void drawRings(float s) const;
};
