// flickr_mode.h: the photo mode. A slideshow of the photo section's sources:
// public photos by tag, the user's folders and picture feeds. Each source is
// introduced by a title card, then its photos fade in, stay and fade out with
// their titles and descriptions, at most kTurnPhotos a turn, source after
// source; a source's next turn goes on where the last one stopped. The next
// photo is loaded while the current one is held. Right and Left show the
// next and the previous photo of the source at once, Space pauses the hold,
// Enter opens a feed photo's page. With no
// source loaded it shows a notice and asks for the default mode. A tag's photo
// that cannot be loaded halts the show on its tag (the service failing means
// the network is down); a folder's or a feed's is skipped, and a source whose
// every picture fails gives way to the next.
#pragma once

#include "content/feed_batch.h"
#include "content/feed_store.h"
#include "content/photo_sources.h"
#include "io/loader.h"
#include "layer/nimbra_mode.h"
#include "modes/link_code.h"
#include "modes/photo_folder.h"
#include "modes/shuffle_order.h"
#include "modes/still_frame.h"
#include "pictures/picture_loader.h"
#include "pictures/texture_upload.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class SlideStep { None, NextTag, NextPicture };

// The frames a photo is held fully shown (longer while the next one loads).
// Counted in frames, not seconds, whatever the refresh rate: the fades are
// scaled to the rate, the hold never was.
inline constexpr std::int32_t kHoldFrames = 500;
// The photos of one turn of a source, at most: a folder of 100 000 photos
// does not keep the others from their turns.
inline constexpr std::int32_t kTurnPhotos = 50;

// A photo a source gave: a folder's path, or the index of a tag's or feed's item.
struct PhotoPick {
    std::string path;
    std::int32_t item = -1;
};

// What Left goes back through: the last photos of a source, oldest first.
inline constexpr std::size_t kPhotoHistory = 200;

// One source of the show, once it has loaded something.
struct PhotoSource {
    PhotoSourceKind kind = PhotoSourceKind::Tag;
    std::string name;             // its title card: the tag, the folder's name, the feed's title
    std::vector<FeedItem> items;  // a tag's or a feed's
    std::int32_t cursor = -1;     // the item taken last
    std::unique_ptr<PhotoFolder> folder;
    // A feed's order, remembered across runs; a tag's photos come in the feed's order.
    std::unique_ptr<ShuffleOrder> order;
    std::int32_t failuresInRow = 0;
    // Photos taken, for Left: history[i] is the pick numbered historyStart + i.
    std::vector<PhotoPick> history;
    std::int64_t historyStart = 0;
    // Photos it can give now (a folder's grow while it is listed).
    std::size_t photoCount() const { return folder ? folder->size() : items.size(); }
};

// What the loader found beside a picture of a folder.
struct FolderFacts {
    std::int64_t modifiedSeconds = 0;  // the file's, for a picture with no date taken
    bool folderGone = false;           // the folder itself is gone
};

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

class FLICKR_Mode : public Nimbra_Mode {
public:
    explicit FLICKR_Mode(GLLayer& show);
    ~FLICKR_Mode() override;
    bool start() override;
    bool stop() override;
    void step() override;
    bool draw() override;
    bool drawStatus() override;
    bool drawHint() override;
    bool drawHelp() override;
    std::string name() override { return "FLICKR_Mode"; }
    bool handleKeys() override;
    bool loading() override { return feedsLoading; }
    std::string shownItem() const override;

    // Collects the tags' answers; once all are in, adds them to the store in
    // the feed list's order and returns true.
    bool finishLoading();
    // Asks the loader for the next photo into the other slide; returns that slide.
    int loadNextSlide();
    // Asks for a photo of the current source into slide `index`: the one
    // numbered `pick` in its history when it is there, else a new one.
    void loadSlide(int index, std::int64_t pick = -1);
    // Right and Left: the shown photo fades out at once, for the next or
    // the previous one of its source.
    void showNext();
    void showPrevious();
    // A photo is on screen, its turn going on (not the title card).
    bool inTurn() const { return !titleActive && pictureReady && showPicture; }
    // The loader's answer for slide `index`, on the window thread.
    void pictureArrived(int index, DecodedPicture&& picture, const FolderFacts& facts = {});
    // Polls the loader and sends the next strip of a picture to OpenGL.
    void continueLoading();
    void applyStep();
    void endSlide();
    void recordBackground();
    void changeBackgroundColor();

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

    std::vector<PhotoSourceEntry> entries;  // the photo section, in its order
    // While loading: each folder entry's listing, by entry (null for the others).
    std::vector<std::unique_ptr<PhotoFolder>> folders;
    std::vector<PhotoSource> sources;  // those that loaded, in the section's order
    std::int32_t sourceIndex = -1;
    PhotoSource* currentSource() {
        return sourceIndex >= 0 && sourceIndex < static_cast<std::int32_t>(sources.size())
                   ? &sources[static_cast<std::size_t>(sourceIndex)] : nullptr;
    }
    bool sourceSpent = false;       // every picture of the current source failed in a row
    std::size_t spentInRow = 0;     // sources spent one after another without a photo shown
    bool retryLoad = false;         // a folder's or a feed's picture failed: the next is asked for
    int loadingSlide = 0;           // the slide the load in progress is for
    std::int32_t turnSkips = 0;     // pictures of this turn that could not be shown
    bool nextAsked = false;         // the shown photo's hold asked for the next one
    bool goingBack = false;         // the other slide holds the photo before the shown one
    bool paused = false;            // Space: the hold does not end
    LinkCode linkCode;              // Q: the shown photo's page as a QR code
    // The photos of the current turn: its places, less those skipped.
    void countTurn();
    PictureTexture background;
    GLuint backgroundList = 0;
    std::int32_t rgbidx = 5;  // the background's palette entry (F8 steps it)
    bool anyLoaded = true;
    FeedBatch feeds;
    bool feedsLoading = false;
    io::LoadGroup slideLoad;
    TextureUpload upload;
    bool slideLoading = false;  // a photo is downloading, decoding or uploading
    bool switchRequested = false;
    std::int32_t noticeFrames = 100;
    float titleZ = -35;
    bool titleActive = false;
    bool showPicture = false;
    bool pictureReady = false;
    std::string tagName;
    SlideStep slideStep = SlideStep::None;
    std::int32_t pictureNumber = 0;
    std::int32_t pictureCount = 0;
    std::string statusText;
    std::array<Slide, 2> slides;
    std::int32_t currentSlide = 0;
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
    // Draws what a held photo hides and keeps no still frame: the reference
    // the tests compare the cheaper frames with.
    bool drawUnderPhoto = false;

    // What the frame last stepped shows.
    struct FrameView {
        bool slideshow = false;  // false: nothing (loading) or the notice
        bool notice = false;
        bool title = false;
        float titleZ = -35, titleAlpha = 0;
        std::string date;
        bool slide = false;
        std::size_t slideIndex = 0;
        float slideShown = 0;
        std::string stillKey;  // empty: the frame is drawn, not kept
    };
    FrameView view;

private:
    void drawBackground();
    std::string stillKey(const Slide& slide) const;
    std::string photoCopyKey(const Slide& slide) const;
    std::string backdropKey();
    void drawBackdrop(float textScale);
    void keepPhoto(const Slide& slide);
    void stepTitleCard(float& step, float baseAlpha);
    void drawTitleCard(float textScale) const;
    float slideTurn(Slide& slide, float frameStep, float baseAlpha);
    void drawSlide(const Slide& slide, float shown);
    void drawDescription(const std::string& text, float bottom, float alpha) const;
    void drawTagBar(float textScale);
    void sourceFailed();
    void noteShown(Slide& slide);
    void askNext(Slide& slide);
    void drawPauseMark();
    const std::array<float, 3>& colour() const;
};
