// nimbra_mode.h: what every display mode is to the layer.
//
// A mode is constructed as soon as it is wanted (possibly before any GL
// context exists, so constructors never call OpenGL), started once with the
// context current, stepped every frame, drawn in the frames that are shown,
// fed its keys once a tick, stopped once right before it is destroyed. A mode
// replaced while still pending is destroyed without start or stop.
//
// step() moves everything on by one frame (motion, counters, navigation,
// loads and texture uploads) and records what that frame shows; the draw
// calls only draw that record, as often as there are viewports (every
// monitor shows the same frame), or not at all in a frame nobody sees.
#pragma once

#include <cstdint>
#include <string>

using ModeType = std::int32_t;
constexpr ModeType kDefaultModeType = 0;
constexpr ModeType kRssModeType = 1;
constexpr ModeType kPhotoModeType = 2;

// The names are the system's own and stay: `Nimbra_Mode` is the base every
// mode derives from (and, alone, a mode that draws nothing); `NULL_Mode` is
// the default mode with the user's name, the clock and the date (not an empty
// mode); `RSS_Mode` shows the articles of the feed list; `FLICKR_Mode` is the
// slideshow of public photos by tag.
class Nimbra_Mode {
public:
    virtual ~Nimbra_Mode() = default;
    virtual bool start() { return false; }
    virtual bool stop() { return false; }
    virtual bool endFrame() { return false; }
    virtual void step() {}
    virtual bool draw() { return false; }
    virtual bool drawStatus() { return false; }
    virtual bool drawHint() { return false; }
    virtual bool drawHelp() { return false; }
    virtual std::string name() { return "Nimbra_Mode"; }
    virtual bool handleKeys() { return true; }
    // True while the mode waits for what it loads in the background (its
    // feeds); the layer keeps the black "loading..." screen up meanwhile.
    virtual bool loading() { return false; }

    bool toggleHelp() {
        helpShown = !helpShown;
        return helpShown;
    }

    bool helpShown = false;  // the layer hides it whenever a mode becomes current
};
