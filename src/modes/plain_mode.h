// plain_mode.h: a mode that fills the screen with its background colour and
// shows its name and the time. It stands in for the feed modes until they
// are built, so that R, F and N visibly switch.
#pragma once

#include "nimbra_mode.h"

class PlainMode : public Nimbra_Mode {
public:
    explicit PlainMode(ModeType type);
    bool start() override;
    bool draw() override;
    std::string name() override { return "PlainMode"; }

private:
    ModeType type;
    int rgbidx;
};
