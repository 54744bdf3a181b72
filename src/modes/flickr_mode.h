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
#include "modes/folder_photos.h"
#include "modes/photo_slide_view.h"
#include "modes/shuffle_order.h"
#include "pictures/picture_loader.h"
#include "pictures/texture_upload.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class SlideStep { None, NextTag, NextPicture };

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
    std::unique_ptr<FolderPhotos> folder;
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

// The source machine: the sources, their turns, shuffles and loads, and which
// photo is current; the slide view draws what it is at.
class FLICKR_Mode : public Nimbra_Mode {
public:
    explicit FLICKR_Mode(GLLayer& show);
    ~FLICKR_Mode() override;
    std::string name() override { return "FLICKR_Mode"; }
    bool loading() override { return feedsLoading; }
    std::string shownItem() const override;
    void start() override;
    void stop() override;
    void handleKeys() override;
    void step() override;
    void draw() override;
    void drawStatus() override;
    void drawHint() override;
    void drawHelp() override;

    // Collects the sources' answers; once all are in, keeps those that loaded,
    // in the photo section's order, and returns true.
    bool finishLoading();
    // A photo is on screen, its turn going on (not the title card).
    bool inTurn() const { return !titleActive_ && pictureReady_ && showPicture_; }
    // F8: the background's next colour.
    void changeBackgroundColor() { slideView_.changeColour(); }

    // What the show is at.
    bool anyLoaded() const { return anyLoaded_; }
    bool titleActive() const { return titleActive_; }
    bool showsPicture() const { return showPicture_; }
    bool pictureReady() const { return pictureReady_; }  // the current source's photo is in
    std::int32_t pictureNumber() const { return pictureNumber_; }
    std::int32_t pictureCount() const { return pictureCount_; }
    const std::string& tagName() const { return tagName_; }
    SlideStep slideStep() const { return slideStep_; }
    bool slideLoading() const { return slideLoading_; }  // a photo is downloading, decoding or uploading
    bool paused() const { return paused_; }
    std::int32_t noticeFrames() const { return noticeFrames_; }
    std::int32_t colourIndex() const { return slideView_.colourIndex(); }
    int currentSlide() const { return currentSlide_; }
    const Slide& slide(int index) const { return slides[static_cast<std::size_t>(index)]; }
    const Slide& shownSlide() const { return slide(currentSlide_); }
    const std::vector<PhotoSource>& loadedSources() const { return sources; }
    PhotoSlideView& slideView() { return slideView_; }
    const PhotoSlideView& slideView() const { return slideView_; }

    // For tests and benchmarks: a hold already begun lasts at most `frames`
    // more; the answers of the photo load in; whether one is still under way.
    void cutHolds(std::int32_t frames);
    int pollSlideLoad() { return slideLoad.poll(); }
    bool slideLoadBusy() const { return slideLoad.busy(); }

private:
    const PhotoSource* currentSource() const {
        return sourceIndex >= 0 && sourceIndex < static_cast<std::int32_t>(sources.size())
                   ? &sources[static_cast<std::size_t>(sourceIndex)] : nullptr;
    }
    PhotoSource* currentSource() { return const_cast<PhotoSource*>(std::as_const(*this).currentSource()); }
    PhotoScene scene() const;
    // Asks the loader for the next photo into the other slide; returns that slide.
    int loadNextSlide();
    // Asks for a photo of the current source into slide `index`: the one
    // numbered `pick` in its history when it is there, else a new one.
    void loadSlide(int index, std::int64_t pick = -1);
    // The photo of `source` numbered `pick` in its history; a new one from its order when it is not there.
    const PhotoPick& pickPhoto(PhotoSource& source, std::int64_t& pick);
    PhotoPick freshPick(PhotoSource& source);
    void loadFolderPhoto(int index, const std::string& path, const std::string& folder);
    void loadFeedPhoto(int index, FeedItem& item);
    // Right and Left: the shown photo fades out at once, for the next or
    // the previous one of its source.
    void showNext();
    void showPrevious();
    // The loader's answer for slide `index`, on the window thread.
    void pictureArrived(int index, DecodedPicture&& picture, const FolderFacts& facts = {});
    // Polls the loader and sends the next strip of a picture to OpenGL.
    void continueLoading();
    void applyStep();
    void stepSlideshow();
    float turnSlide(Slide& slide, float frameStep, float baseAlpha);
    void endSlide();
    // The photos of the current turn: its places, less those skipped.
    void countTurn();
    void sourceFailed();
    void noteShown(Slide& slide);
    void askNext(Slide& slide);

    std::vector<PhotoSourceEntry> entries;  // the photo section, in its order
    // While loading: each folder entry's listing, by entry (null for the others).
    std::vector<std::unique_ptr<FolderPhotos>> folders;
    std::vector<PhotoSource> sources;  // those that loaded, in the section's order
    std::int32_t sourceIndex = -1;
    bool sourceSpent = false;       // every picture of the current source failed in a row
    std::size_t spentInRow = 0;     // sources spent one after another without a photo shown
    bool retryLoad = false;         // a folder's or a feed's picture failed: the next is asked for
    int loadingSlide = 0;           // the slide the load in progress is for
    std::int32_t turnSkips = 0;     // pictures of this turn that could not be shown
    bool nextAsked = false;         // the shown photo's hold asked for the next one
    bool goingBack = false;         // the other slide holds the photo before the shown one
    bool paused_ = false;           // Space: the hold does not end
    bool anyLoaded_ = true;
    FeedBatch feeds;
    bool feedsLoading = false;
    io::LoadGroup slideLoad;
    TextureUpload upload;
    bool slideLoading_ = false;
    bool switchRequested = false;
    std::int32_t noticeFrames_ = 100;
    bool titleActive_ = false;
    bool showPicture_ = false;
    bool pictureReady_ = false;
    std::string tagName_;
    SlideStep slideStep_ = SlideStep::None;
    std::int32_t pictureNumber_ = 0;
    std::int32_t pictureCount_ = 0;
    std::array<Slide, 2> slides;
    std::int32_t currentSlide_ = 0;
    PhotoSlideView slideView_;
};
