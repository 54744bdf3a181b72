// gl_layer.h: one show, between the shell and its display modes.
//
// Owns the current mode and the pending one, renders each frame through the
// mode's operations, runs the fade through black when the user switches mode,
// handles the keys common to every mode (text size, help, R/F/N) and holds what
// the modes share: the text scale, the background palette, the picture loader,
// the keys and the display's facts. It is the context every mode of the show is
// handed; the shell runs one show for all monitors, or one a monitor.
#pragma once

#include "core/display_info.h"
#include "core/key_table.h"
#include "core/setting_names.h"
#include "layer/nimbra_mode.h"
#include "layer/shown_items.h"
#include "pictures/picture_loader.h"

#include <GL/gl.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using BackgroundPalette = std::array<std::array<float, 3>, 8>;

class GLLayer {
public:
    using ModeFactory = std::function<std::unique_ptr<Nimbra_Mode>(ModeType, GLLayer&)>;

    GLLayer() = default;
    GLLayer(const GLLayer&) = delete;
    GLLayer& operator=(const GLLayer&) = delete;

    // Reads the remembered mode and text scale, builds the palette and the
    // picture loader, constructs the remembered mode (not started). Always true.
    bool startUp();
    // Starts the current mode; called once the GL context exists.
    void startCurrentMode();
    // One frame: step() moves the mode and the fade on and records what the
    // frame shows; draw() draws that into the current viewport, as often as
    // there are viewports, and changes nothing. A frame nobody sees is only
    // stepped. render() is one frame stepped and drawn once.
    void step();
    // `view`: which of the frame's viewports this is (each keeps its own copies).
    void draw(int view = 0);
    int drawnView() const { return viewDrawn; }
    void render() {
        step();
        draw();
    }
    void handleKeys();
    // False when `type` is the current mode's type; true when a switch began.
    bool switchMode(ModeType type);
    // A mode being made for this show remembers its type: under the setting
    // the show's mode is kept in (modeSetting), when it differs from what is
    // stored there.
    void rememberMode(ModeType type);
    // Stops and destroys the current and any pending mode.
    void shutDown();
    // The layer's own GL object, the fade's quad: made once a context is
    // current, deleted while it still is, before it goes (the layer owns it;
    // nobody else frees it).
    void createContextObjects();
    void releaseContextObjects();
    GLuint fadeQuadList() const { return fadeList; }

    // How modes are made; the shell installs the real modes, tests their own.
    void setModeFactory(ModeFactory factory) { makeMode = std::move(factory); }

    Nimbra_Mode* currentMode() const { return curMode.get(); }
    Nimbra_Mode* pendingMode() const { return nextMode.get(); }
    bool fading() const { return fadeActive; }
    // Frames stepped since the current mode became current.
    std::uint64_t modeFrames() const { return framesOfMode; }
    float fadePosition() const { return fadeProgress; }

    // When set, start-up begins in this mode instead of the remembered one (snapshots).
    std::optional<ModeType> modeOverride;
    // Where the show's mode is remembered: the one setting of a show on every
    // monitor, or the setting of its monitor, read without the first-read rule.
    std::string modeSetting = setting::kModeType;
    bool modeSettingPeeked = false;

    ModeType curModeType = 0;
    float curFontScale = 1.0f;
    BackgroundPalette palette{};
    std::unique_ptr<PictureLoader> pictureLoader;
    // The keys pressed for this show (the shell hands them to the show that has them).
    KeyTable keys;
    // The screen this show is drawn on, and the rate all motion is scaled by.
    DisplayInfo display;
    // Which show of the run this is (0 the first), and whether there are others:
    // the feed modes keep their items apart, the help tells of Tab.
    int showNumber = 0;
    bool manyShows = false;
    // What the shows of the run have on screen, shared by them.
    std::shared_ptr<ShownItems> shownItems = std::make_shared<ShownItems>();

private:
    // What the fade shows in the frame last stepped.
    enum class FadeShows { Nothing, Quad, QuadAndLoadingText, QuadAndDots };
    struct FadeView {
        FadeShows shows = FadeShows::Nothing;
        float alpha = 0;
        std::size_t dots = 0;
    };

    std::unique_ptr<Nimbra_Mode> construct(ModeType type);
    void stepTextScale(float direction);
    void stepFade();
    void drawFade() const;

    ModeFactory makeMode;
    std::unique_ptr<Nimbra_Mode> curMode;
    std::unique_ptr<Nimbra_Mode> nextMode;  // pending until the midpoint of a switch
    ModeType nextModeType = 0;
    GLuint fadeList = 0;
    bool fadeActive = false;
    float fadeProgress = 0;
    FadeView fadeView;
    int viewDrawn = 0;
    std::uint64_t framesOfMode = 0;
    std::optional<ModeType> storedMode;  // what modeSetting held, as read or last written
    // The mode the frame last stepped was drawn by; false when it went at the
    // fade's midpoint in that step (the fade's black covers the frame).
    bool modeShown = false;
};
