// photo_slide_view.h: the photo mode's slide view: the background, the
// source's title card, the photo's turn (fade in, a 500-frame hold during
// whose first frame the next photo is asked for, longer if it is not in by
// then, fade out) in its frame with its texts and arrow marks, the tag bar
// and the pause mark; the status line, the hint, the help, the notice and the
// link code. The fades and the card's motion scale with the refresh rate.
//
// The mode loads the slides and says what its show is at (PhotoScene); the
// view moves a slide through its turn and says when the mode must act. It
// knows nothing of sources, loads or keys. Window thread, OpenGL current
// from prepare() to release().
#pragma once

#include "content/photo_sources.h"
#include "modes/link_code.h"
#include "modes/mode_background.h"
#include "modes/still_frame.h"
#include "pictures/picture_loader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GLLayer;

// The frames a photo is held fully shown (longer while the next one loads).
// Counted in frames, not seconds, whatever the refresh rate: the fades are
// scaled to the rate, the hold never was.
inline constexpr std::int32_t kHoldFrames = 500;

// A slide: what the mode loads into it and the view draws of it and moves.
struct Slide {
    float phase = 0;  // 0-1 fading in, about 1 held, up to 2 fading out
    std::string imageUrl, title, description;  // imageUrl: a web address, or a folder's file
    PictureTexture picture;
    std::int32_t hold = kHoldFrames;  // frames of the hold still to come
    bool counted = false;             // its turn began, and its source remembers it
    std::string page;                 // the photo's web page (a feed's or a tag's item), else empty
    std::int64_t pick = -1;           // its number in its source's history
    std::uint64_t shownKey = 0;       // what its source's shuffle knows it by
};

// What the show is at, as the mode has it when the frame is drawn.
struct PhotoScene {
    std::string tagName;                  // the current source's title card
    std::optional<PhotoSourceKind> kind;  // the current source's, when there is one
    std::int32_t sourceIndex = -1;
    std::int32_t pictureNumber = 0, pictureCount = 0;  // the photo's place in its turn, of how many
    bool paused = false;
};

// What a frame of a slide's turn asks of the mode.
enum class SlideEvent { None, HoldBegins, TurnOver };

// A frame of a slide's turn: how shown the slide is, and what the mode must do now.
struct SlideTurn {
    float shown = 0;
    SlideEvent event = SlideEvent::None;
};

class PhotoSlideView {
public:
    explicit PhotoSlideView(GLLayer& show);

    // The photo's place on screen, in scene units at depth 30, for a picture
    // of this size: about a unit to each 1/24 of the screen's height, alike
    // across and down, so that it keeps its shape on a screen of any shape.
    struct Extent {
        float left, right, bottom, top;
    };
    static Extent photoExtent(int pictureWidth, int pictureHeight, int screenHeight);
    // The screen pixels photoExtent shows a photo on at most, for its texture.
    static ShownBox photoBox(int screenHeight);
    // The part of a rectangle `distance` from the eye and moved by `offset`
    // (in x and y) that the photo hides.
    static Extent coveredPart(const Extent& photo, float offset, float distance);
    // The description cut at spaces into lines of a little over 42 bytes, at
    // most four; `more` when the fourth line is followed by " ...".
    static std::vector<std::string> descriptionLines(const std::string& text, bool& more);

    // The background, made with the mode's start and freed with its stop, and the copies' textures.
    void prepare();
    void release();
    // F8: the background's next colour, kept.
    void changeColour();
    std::int32_t colourIndex() const { return background.index(); }
    void toggleLinkCode() { linkCode.toggle(); }

    // The frame's record, from step(): nothing (loading) until one of these.
    void beginFrame();
    void showNotice();
    void showSlideshow();
    // The title card comes nearer; `step` is doubled for the rest of the
    // frame. True once it is past: the source's first photo follows.
    bool stepCard(float& step, float baseAlpha);
    // The card starts again from afar, for the next source.
    void resetCard() { cardZ = -35; }
    // One frame of the slide's turn: how shown it is (0-1, at most
    // `baseAlpha`), and what the mode must do now. `nextLoading`: the next
    // photo is not in yet, and the shown one stays until it is.
    static SlideTurn turnSlide(Slide& slide, float frameStep, float baseAlpha, bool paused, bool nextLoading);
    // The frame shows `slide` (slide number `index`) this much; `mayKeep`: a
    // photo held fully shown draws the same pixels frame after frame, and its
    // first such frame is kept for the next ones to draw.
    void showSlide(std::size_t index, const Slide& slide, float shown, bool mayKeep, const PhotoScene& scene);
    // The slide left the screen: its copies go with it.
    void forgetSlide();

    void draw(const PhotoScene& scene);
    // The status line, and the code of `page` (the shown photo's) when Q asked for it.
    void drawStatus(const std::string& page);
    void drawHint();
    void drawHelp();

    // What the frame last stepped shows.
    struct FrameView {
        bool slideshow = false;  // false: nothing (loading) or the notice
        bool notice = false;
        bool title = false;
        float titleZ = -35, titleAlpha = 0;
        std::string date;
        bool slide = false;
        std::size_t slideIndex = 0;
        const Slide* shownSlide = nullptr;
        float slideShown = 0;
        std::string stillKey;  // empty: the frame is drawn, not kept
    };
    const FrameView& frame() const { return view; }
    float cardDistance() const { return cardZ; }

    // Draws what a held photo hides and keeps no still frame: the reference
    // the tests compare the cheaper frames with.
    void setDrawUnderPhoto(bool everything) { drawUnderPhoto = everything; }
    // The copies: a held frame's, the photo's and its surroundings'.
    StillFrame& heldFrame() { return stillFrame; }
    const StillFrame& photoCopyFrame() const { return photoCopy; }
    const StillFrame& backdropFrame() const { return backdrop; }

private:
    const std::array<float, 3>& colour() const;
    void drawBackground();
    std::string stillKey(const Slide& slide, const PhotoScene& scene) const;
    std::string photoCopyKey(const Slide& slide) const;
    std::string backdropKey(const PhotoScene& scene) const;
    void drawBackdrop(float textScale, const PhotoScene& scene);
    void keepPhoto(const Slide& slide);
    void drawTitleCard(float textScale, const std::string& tagName) const;
    void drawSlide(const Slide& slide, float shown, const PhotoScene& scene);
    void drawSlideFrame(const Extent& e, float shown);
    void drawPhotoOf(const Slide& slide, const Extent& e, float shown);
    void drawDescription(const std::string& text, float bottom, float alpha) const;
    void drawTagBar(float textScale, const PhotoScene& scene);
    void drawPauseMark();

    GLLayer& layer;
    ModeBackground background;
    std::string statusText;
    LinkCode linkCode;  // Q: the shown photo's page as a QR code
    float cardZ = -35;  // the title card's distance
    // A held frame's copy, drawn in place of the whole frame.
    StillFrame stillFrame;
    // The photo as drawn opaque, kept from the first frame of its fade-in to
    // the end of its turn: the fade frames blend it and the first held frame
    // draws it, rather than sampling the photo's large texture again. Lighting
    // counts, so the normal the photo is drawn with is part of its key.
    StillFrame photoCopy;
    // What a photo's turn shows around it and never changes (the background
    // and the tag bar), kept from its first frame: a fade frame draws that
    // copy and then the photo's slide alone. The normal the background left,
    // which the slide's drawing starts from, goes with it.
    StillFrame backdrop;
    std::array<float, 3> backdropNormal{0, 0, 1};
    std::array<float, 3> photoNormal{0, 0, 1};
    bool drawUnderPhoto = false;
    FrameView view;
};
