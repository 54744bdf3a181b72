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
// calls only draw that record, as often as its show has viewports (the
// monitors showing the same), or not at all in a frame nobody sees.
//
// A mode is handed its show (GLLayer) when it is made, and reaches all it
// shares with the other modes of that show through it: the text size, the
// palette, the picture loader, the keys, the display, the switch to another
// mode. Nothing of it is global, so that shows run side by side.
#pragma once

#include <cstdint>
#include <string>

using ModeType = std::int32_t;
constexpr ModeType kDefaultModeType = 0;
constexpr ModeType kRssModeType = 1;
constexpr ModeType kPhotoModeType = 2;
// A monitor that shows nothing (black); chosen in the settings only.
constexpr ModeType kOffModeType = 3;

class GLLayer;

// Some names break this code's own style on purpose: they are the system's
// own, the ones its documents, its settings and their keys use (README's
// settings table, core/setting_names.h: "NULL_Mode_drawbg",
// "FLICKR_Mode_rgbidx", "GLLayer_curModeType"), so that a reader who meets
// one there finds the code by it. They stay as they are:
// - `Nimbra_Mode`: the base every mode derives from (and, alone, a mode that
//   draws nothing);
// - `NULL_Mode`: the default mode, the user's name with the clock and the
//   date (not an empty mode);
// - `RSS_Mode`: the articles of the feeds in the feed list;
// - `FLICKR_Mode`: the photo mode, the slideshow of the photo section's
//   sources (public photos by tag, the user's folders and picture feeds);
// - `GLLayer`: the show, which owns the current mode and fades to the next;
// - `drawbg`: a mode's F6 switch for its decorative layer (the default
//   mode's digit rings, the RSS mode's text panel), never the background
//   picture, which is always drawn;
// - upper camel case for the content operations, where other functions are
//   in lower camel case: `FetchRssFeed` and `FetchPhotoFeed`
//   (content/feed_parse.h), `InitContent` (content/feed_content.h) and the
//   feed store's methods, `AddSource`, `AddItem`, `CurrentSource`,
//   `NextItem` and the rest (content/feed_store.h).
class Nimbra_Mode {
public:
    explicit Nimbra_Mode(GLLayer& show) : layer(show) {}
    Nimbra_Mode(const Nimbra_Mode&) = delete;
    Nimbra_Mode& operator=(const Nimbra_Mode&) = delete;
    virtual ~Nimbra_Mode() = default;
    virtual std::string name() { return "Nimbra_Mode"; }
    // True while the mode waits for what it loads in the background (its
    // feeds); the layer keeps the black "loading..." screen up meanwhile.
    virtual bool loading() { return false; }
    // What the frame last stepped shows, in a word or a line (the article's
    // link or title, the photo's address): the shows' record (TARVO_SHOWN_REPORT).
    virtual std::string shownItem() const { return ""; }

    virtual void start() {}
    virtual void stop() {}
    // Once a tick, with the keys pressed for this show.
    virtual void handleKeys() {}
    virtual void step() {}
    // The frame's drawing, in this order; drawHelp only while the help is shown.
    virtual void draw() {}
    virtual void drawStatus() {}
    virtual void drawHint() {}
    virtual void drawHelp() {}

    void toggleHelp() { helpShown = !helpShown; }

    bool helpShown = false;  // the layer hides it whenever a mode becomes current

protected:
    GLLayer& layer;  // the show this mode is part of
};
