// The photo mode's sources and slideshow steps, slide loading and keys. What
// the slides look like is the slide view's (photo_slide_view.cpp).
#include "modes/flickr_mode.h"

#include "content/feed_parse.h"
#include "content/feed_list.h"
#include "core/key_table.h"
#include "io/open_url.h"
#include "io/web_address.h"
#include "layer/gl_layer.h"
#include "modes/home_page.h"
#include "modes/mode_drawing.h"
#include "modes/shown_record.h"
#include "modes/view_motion.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/window.h"
#include "text/clock_text.h"
#include "text/utf8.h"

#include <algorithm>

namespace {
// A folder photo's title: its file's name without the extension.
std::string fileTitle(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return validUtf8(name);
}

// A feed's item for its shuffle: its picture and its page (two items may
// show the same picture).
std::uint64_t itemKey(const FeedItem& item) {
    const auto field = [&](ItemField f) {
        const auto found = item.find(f);
        return found == item.end() ? std::string() : found->second;
    };
    return nameHash(field(ItemField::ImageUrl) + '\n' + field(ItemField::Link));
}
}  // namespace

FLICKR_Mode::FLICKR_Mode(GLLayer& show) : Nimbra_Mode(show), slideView_(show) {
    entries = readPhotoSources();
    layer.rememberMode(kPhotoModeType);
}

FLICKR_Mode::~FLICKR_Mode() { layer.shownItems->dropAll(this); }

std::string FLICKR_Mode::shownItem() const {
    const PhotoSlideView::FrameView& view = slideView_.frame();
    if (view.notice) return "notice";
    if (!view.slide) return view.title ? "card " + tagName_ : "";
    return "photo " + slides[view.slideIndex].imageUrl;
}

PhotoScene FLICKR_Mode::scene() const {
    const PhotoSource* source = currentSource();
    return {tagName_, source ? std::optional(source->kind) : std::nullopt, sourceIndex, pictureNumber_, pictureCount_, paused_};
}

void FLICKR_Mode::cutHolds(std::int32_t frames) {
    for (Slide& slide : slides) slide.hold = std::min(slide.hold, slide.hold < kHoldFrames ? frames : kHoldFrames);
}

void FLICKR_Mode::start() {
    noticeFrames_ = 100;
    switchRequested = false;
    anyLoaded_ = false;
    sources.clear();
    sourceIndex = -1;
    sourceSpent = retryLoad = false;
    spentInRow = 0;
    // Every source at once, in the background; step() takes them once all have answered.
    std::vector<FeedRequest> requests;
    folders.clear();
    for (const PhotoSourceEntry& entry : entries) {
        if (entry.kind == PhotoSourceKind::Folder) {
            folders.push_back(std::make_unique<FolderPhotos>(entry.location));
            folders.back()->start();
            continue;
        }
        folders.emplace_back();
        if (entry.kind == PhotoSourceKind::Tag) requests.push_back({entry.entry, photoFeedUrl(entry.location), FeedKind::PhotoTag});
        else requests.push_back({entry.entry, entry.location, FeedKind::Pictures});
    }
    feeds.start(std::move(requests));
    feedsLoading = true;

    enableModeState();
    layer.pictureLoader->setFilter(TextureFilter::Linear);
    slideView_.prepare();
}

bool FLICKR_Mode::finishLoading() {
    bool answered = feeds.poll();
    for (const auto& folder : folders)
        if (folder) {
            folder->poll();
            answered = answered && folder->answered();
        }
    if (!answered) return false;
    std::size_t request = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PhotoSourceEntry& entry = entries[i];
        PhotoSource source;
        source.kind = entry.kind;
        if (entry.kind == PhotoSourceKind::Folder) {
            // A folder with no pictures counts as one that loaded nothing.
            if (folders[i]->size() == 0) continue;
            source.name = folderTitle(entry.location);
            source.folder = std::move(folders[i]);
        } else {
            const LoadedFeed& feed = feeds.result(request++);
            if (!feed.ok) continue;
            source.name = entry.kind == PhotoSourceKind::Tag || feed.title.empty() ? entry.entry : feed.title;
            source.items = feed.items;
            if (entry.kind == PhotoSourceKind::Feed) {
                // A feed's record is small (a few hundred items at most): read here.
                const std::string record = shownRecordPath("feed " + entry.location);
                source.order = std::make_unique<ShuffleOrder>(record);
                source.order->recall(readShownRecord(record));
                for (std::size_t item = 0; item < source.items.size(); ++item)
                    source.order->add(static_cast<std::uint32_t>(item), itemKey(source.items[item]));
                source.order->listingDone();
            }
        }
        sources.push_back(std::move(source));
    }
    folders.clear();
    anyLoaded_ = !sources.empty();
    if (anyLoaded_) slideStep_ = SlideStep::NextTag;
    feeds.abandon();  // done with: frees the parsed items
    feedsLoading = false;
    return true;
}

void FLICKR_Mode::stop() {
    layer.shownItems->dropAll(this);
    feeds.abandon();
    feedsLoading = false;
    folders.clear();
    sources.clear();
    slideLoad.abandon();
    upload.drop();
    slideLoading_ = false;
    PictureLoader& loader = *layer.pictureLoader;
    loader.deleteTexture(slides[0].picture);
    loader.deleteTexture(slides[1].picture);
    slideView_.release();
}

int FLICKR_Mode::loadNextSlide() {
    const int other = (currentSlide_ + 1) % 2;
    // After going back, the photos after the shown one come again first.
    loadSlide(other, slides[static_cast<std::size_t>(currentSlide_)].pick + 1);
    return other;
}

void FLICKR_Mode::loadSlide(int index, std::int64_t pick) {
    PhotoSource* source = currentSource();
    Slide& slide = slides[static_cast<std::size_t>(index)];
    slide.phase = 0;
    slide.counted = false;
    loadingSlide = index;
    // A load still running for that slide is superseded. Its texture stays,
    // to be filled again: making a large texture's storage costs a long frame.
    slideLoad.abandon();
    upload.drop();
    if (!source) return;
    const bool tagOrFeed = !source->folder;
    if (tagOrFeed && source->items.empty()) return;
    const PhotoPick& chosen = pickPhoto(*source, pick);
    slide.pick = pick;
    if (source->folder) {
        loadFolderPhoto(index, chosen.path, source->folder->path());
        return;
    }
    const std::size_t item = static_cast<std::size_t>(std::clamp<std::int32_t>(chosen.item, 0, static_cast<std::int32_t>(source->items.size()) - 1));
    loadFeedPhoto(index, source->items[item]);
}

const PhotoPick& FLICKR_Mode::pickPhoto(PhotoSource& source, std::int64_t& pick) {
    // A photo already taken, or a new one from the source's order.
    const std::int64_t end = source.historyStart + static_cast<std::int64_t>(source.history.size());
    if (pick < source.historyStart || pick >= end) {
        source.history.push_back(freshPick(source));
        if (source.history.size() > kPhotoHistory) {
            source.history.erase(source.history.begin());
            ++source.historyStart;
        }
        pick = source.historyStart + static_cast<std::int64_t>(source.history.size()) - 1;
    }
    return source.history[static_cast<std::size_t>(pick - source.historyStart)];
}

// Past a photo another show has (or is about to have) on screen, while the source has others.
PhotoPick FLICKR_Mode::freshPick(PhotoSource& source) {
    auto elsewhere = [this](const std::string& name) { return layer.shownItems->heldByAnother(this, "photo " + name); };
    PhotoPick fresh;
    if (source.folder) {
        fresh.path = source.folder->next();
        for (std::size_t tries = 1; tries < source.folder->size() && elsewhere(fresh.path); ++tries)
            fresh.path = source.folder->next();
        return fresh;
    }
    const auto itemCount = static_cast<std::int32_t>(source.items.size());
    auto advance = [&] {
        if (source.order) source.cursor = static_cast<std::int32_t>(source.order->next().value_or(0));
        else source.cursor = (source.cursor + 1) % itemCount;
        source.cursor = std::clamp<std::int32_t>(source.cursor, 0, itemCount - 1);
    };
    advance();
    for (std::int32_t tries = 1;
         tries < itemCount && elsewhere(source.items[static_cast<std::size_t>(source.cursor)][ItemField::ImageUrl]); ++tries)
        advance();
    fresh.item = source.cursor;
    return fresh;
}

namespace {
// How large a photo's texture may be: what OpenGL takes, and what the tallest
// display it is shown on shows of it.
struct PhotoLimits {
    GLint maxSide = 0;
    ShownBox box;
};

PhotoLimits photoLimits(const GLLayer& layer) {
    PhotoLimits limits;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits.maxSide);
    int tallest = layer.display.screenHeight;
    if (!layer.manyShows)
        for (const platform::Viewport& view : platform::viewports()) tallest = std::max(tallest, view.height);
    limits.box = PhotoSlideView::photoBox(tallest);
    return limits;
}
}  // namespace

void FLICKR_Mode::loadFolderPhoto(int index, const std::string& path, const std::string& folder) {
    Slide& slide = slides[static_cast<std::size_t>(index)];
    const PhotoLimits limits = photoLimits(layer);
    slide.imageUrl = path;
    layer.shownItems->hold(this, index, "photo " + path);
    slide.title = fileTitle(path);
    slide.description.clear();  // the date, once the picture is read
    slide.page.clear();         // a file of this computer has no page
    slide.shownKey = nameHash(path);
    slideLoading_ = true;
    slideLoad.submit({}, [this, index, path, folder, limits](const io::CancelToken& cancel) {
        auto picture = std::make_shared<DecodedPicture>(decodePictureFile(path, limits.maxSide, &cancel, limits.box));
        FolderFacts facts;
        facts.modifiedSeconds = platform::fileStatus(path).modifiedNs / 1000000000;
        facts.folderGone = !picture->ok && !platform::fileStatus(folder).folder;
        return io::Apply([this, index, picture, facts] { pictureArrived(index, std::move(*picture), facts); });
    });
}

void FLICKR_Mode::loadFeedPhoto(int index, FeedItem& item) {
    Slide& slide = slides[static_cast<std::size_t>(index)];
    const PhotoLimits limits = photoLimits(layer);
    slide.imageUrl = item[ItemField::ImageUrl];
    layer.shownItems->hold(this, index, "photo " + slide.imageUrl);
    slide.title = item[ItemField::Title];
    slide.description = item[ItemField::Description];
    slide.page = item[ItemField::Link];
    slide.shownKey = itemKey(item);
    // Only the web: a feed never names a file of this computer to be read.
    if (!io::isWebAddress(slide.imageUrl)) {
        pictureArrived(index, DecodedPicture{});
        return;
    }
    slideLoading_ = true;
    slideLoad.submit(slide.imageUrl, [this, index, url = slide.imageUrl, limits](const io::CancelToken& cancel) {
        auto picture = std::make_shared<DecodedPicture>(decodePicture(url, limits.maxSide, &cancel, limits.box));
        return io::Apply([this, index, picture] { pictureArrived(index, std::move(*picture)); });
    });
}

void FLICKR_Mode::pictureArrived(int index, DecodedPicture&& picture, const FolderFacts& facts) {
    PhotoSource* source = currentSource();
    if (!picture.ok || picture.pictureWidth == 0 || picture.pictureHeight == 0) {
        slideLoading_ = false;
        if (!source || source->kind == PhotoSourceKind::Tag) {
            pictureReady_ = false;  // halts the show on this tag
            return;
        }
        // A folder's or a feed's picture is skipped, and its place in the
        // turn with it; the next is asked for (after the loader's answers are
        // all taken) while the turn has places left. A source none of whose
        // pictures can be read, or a turn that showed none, gives way.
        ++source->failuresInRow;
        if (facts.folderGone || static_cast<std::size_t>(source->failuresInRow) >= source->photoCount()) {
            sourceFailed();
            return;
        }
        const std::int32_t number = index == currentSlide_ ? pictureNumber_ : pictureNumber_ + 1;
        ++turnSkips;
        countTurn();
        if (number <= pictureCount_) retryLoad = true;
        else if (number == pictureNumber_) sourceFailed();
        return;
    }
    if (source) {
        source->failuresInRow = 0;
        Slide& slide = slides[static_cast<std::size_t>(index)];
        if (source->folder) slide.description = dateText(picture.taken ? *picture.taken : platform::localTimeAt(facts.modifiedSeconds));
    }
    upload.begin(std::move(picture), slides[static_cast<std::size_t>(index)].picture, layer.pictureLoader->filter);
}

void FLICKR_Mode::noteShown(Slide& slide) {
    if (slide.counted) return;
    slide.counted = true;
    PhotoSource* source = currentSource();
    if (!source) return;
    if (source->folder) source->folder->shown(slide.imageUrl);
    else if (source->order) source->order->shown(slide.shownKey);
}

void FLICKR_Mode::countTurn() {
    const PhotoSource* source = currentSource();
    const auto places = static_cast<std::int32_t>(std::min<std::size_t>(source ? source->photoCount() : 0, kTurnPhotos));
    pictureCount_ = std::max<std::int32_t>(0, places - turnSkips);
}

void FLICKR_Mode::sourceFailed() {
    sourceSpent = true;
    if (sources.empty() || ++spentInRow < sources.size()) return;
    // Not one picture of any source could be shown: as if nothing had loaded.
    anyLoaded_ = false;
    noticeFrames_ = 100;
}

void FLICKR_Mode::continueLoading() {
    slideLoad.poll();
    for (PhotoSource& source : sources)
        if (source.folder) source.folder->poll();
    // A folder being listed gives its turn more places as they come.
    if (const PhotoSource* source = currentSource(); source && source->folder) countTurn();
    if (retryLoad) {
        retryLoad = false;
        loadSlide(loadingSlide);
    }
    if (upload.active() && upload.step()) {
        slideLoading_ = false;
        pictureReady_ = true;
        spentInRow = 0;
    }
}

void FLICKR_Mode::applyStep() {
    switch (slideStep_) {
    case SlideStep::NextTag: {
        slideStep_ = SlideStep::None;
        sourceSpent = false;
        if (sources.empty()) break;
        sourceIndex = (sourceIndex + 1) % static_cast<std::int32_t>(sources.size());
        PhotoSource& source = sources[static_cast<std::size_t>(sourceIndex)];
        tagName_ = source.name;
        titleActive_ = true;
        showPicture_ = false;
        pictureReady_ = false;  // until the source's first photo is in
        goingBack = false;
        currentSlide_ = (currentSlide_ + 1) % 2;
        loadSlide(currentSlide_);
        pictureNumber_ = 1;
        turnSkips = 0;
        countTurn();
        break;
    }
    case SlideStep::NextPicture:
        pictureNumber_ = goingBack ? std::max(1, pictureNumber_ - 1) : pictureNumber_ + 1;
        goingBack = false;
        slideStep_ = SlideStep::None;
        currentSlide_ = (currentSlide_ + 1) % 2;
        showPicture_ = true;
        break;
    case SlideStep::None: break;
    }
}

void FLICKR_Mode::endSlide() {
    layer.shownItems->drop(this, currentSlide_);  // off the screen: another show may take it
    slideView_.forgetSlide();
    showPicture_ = false;
    Slide& slide = slides[static_cast<std::size_t>(currentSlide_)];
    slide.phase = 0;
    slide.hold = kHoldFrames;
    // The turn goes on only to a photo asked for during this one's hold (a
    // folder's turn may have grown since, with nothing loaded for it).
    const bool turnOver = pictureNumber_ >= pictureCount_ && !goingBack;
    slideStep_ = turnOver || sourceSpent || !nextAsked ? SlideStep::NextTag : SlideStep::NextPicture;
    nextAsked = false;
}

void FLICKR_Mode::askNext(Slide& slide) {
    // A tag's feed is asked for its next photo even by the last of a turn
    // (which its next turn then passes over); a folder or a feed goes on
    // next turn exactly where this one stopped.
    const PhotoSource* source = currentSource();
    nextAsked = !source || source->kind == PhotoSourceKind::Tag || (pictureNumber_ < pictureCount_ && !sourceSpent);
    goingBack = false;
    if (nextAsked) loadNextSlide();
    slide.hold = kHoldFrames - 1;
}

namespace {
// The shown photo's hold ends now; fading in, it turns and fades out from
// where it is.
void endHoldNow(Slide& slide) {
    if (slide.phase < 1) slide.phase = 2 - slide.phase;
    slide.hold = 0;
}
}  // namespace

void FLICKR_Mode::showNext() {
    if (titleActive_) {
        // The card gives way to the source's first photo.
        titleActive_ = false;
        slideView_.resetCard();
        showPicture_ = true;
        return;
    }
    if (!inTurn()) return;
    Slide& slide = slides[static_cast<std::size_t>(currentSlide_)];
    if (slide.phase > 1 && slide.hold == 0 && !goingBack) return;  // already on its way out
    if (slide.hold == kHoldFrames || goingBack) askNext(slide);
    endHoldNow(slide);
}

void FLICKR_Mode::showPrevious() {
    if (!inTurn()) return;
    Slide& slide = slides[static_cast<std::size_t>(currentSlide_)];
    const PhotoSource* source = currentSource();
    if (!source || slide.pick <= source->historyStart) return;  // nothing before it
    loadSlide((currentSlide_ + 1) % 2, slide.pick - 1);
    nextAsked = true;
    goingBack = true;
    endHoldNow(slide);
}

void FLICKR_Mode::handleKeys() {
    if (layer.keys.consume(VK_RIGHT_KEY)) {
        showNext();
    } else if (layer.keys.consume(VK_LEFT_KEY)) {
        showPrevious();
    } else if (layer.keys.consume(VK_SPACE_KEY)) {
        paused_ = !paused_;
    } else if (layer.keys.consume(VK_RETURN_KEY)) {
        // A feed's or a tag's photo has its page; a folder's file has none.
        const Slide& slide = slides[static_cast<std::size_t>(currentSlide_)];
        if (inTurn() && io::isWebAddress(slide.page)) io::openUrl(slide.page);
    } else if (layer.keys.consume(VK_UP_KEY) || layer.keys.consume(VK_DOWN_KEY)) {
        // No steps between sources: the keys are swallowed.
    } else if (layer.keys.consume(VK_F8_KEY)) {
        changeBackgroundColor();
    } else if (layer.keys.consume(VK_F4_KEY)) {
        io::openUrl(homePageUrl());
    } else if (layer.keys.consume('Q')) {
        slideView_.toggleLinkCode();
    }
}

void FLICKR_Mode::drawStatus() {
    // The code follows the show: the page of the photo whose turn it is.
    slideView_.drawStatus(inTurn() ? shownSlide().page : std::string());
}

void FLICKR_Mode::drawHint() { slideView_.drawHint(); }

void FLICKR_Mode::drawHelp() {
    if (helpShown) slideView_.drawHelp();
}

void FLICKR_Mode::step() {
    slideView_.beginFrame();
    if (feedsLoading && !finishLoading()) return;  // the layer shows "loading..."
    continueLoading();
    if (!anyLoaded_) {
        slideView_.showNotice();
        countDownNotice(layer, noticeFrames_, switchRequested);
        return;
    }
    slideView_.showSlideshow();
    applyStep();
    // Nothing of a spent source is on screen: the next source's card.
    if (sourceSpent && !titleActive_ && !(pictureReady_ && showPicture_)) {
        slideStep_ = SlideStep::NextTag;
        applyStep();
    }
    stepSlideshow();
}

// The card, or the photo of the current slide, or the card and then the
// source's first photo in the same frame.
void FLICKR_Mode::stepSlideshow() {
    const float baseAlpha = helpShown ? 0.35f : 1.0f;
    float step = frameStep(layer.display);
    const bool cardBefore = titleActive_;
    if (titleActive_ && slideView_.stepCard(step, baseAlpha)) {
        showPicture_ = true;
        titleActive_ = false;
    }
    if (!pictureReady_ || !showPicture_) return;
    Slide& slide = slides[static_cast<std::size_t>(currentSlide_)];
    noteShown(slide);
    const float shown = turnSlide(slide, step, baseAlpha);
    // Only a frame without the card may be kept.
    slideView_.showSlide(static_cast<std::size_t>(currentSlide_), slide, shown, !cardBefore, scene());
}

float FLICKR_Mode::turnSlide(Slide& slide, float frameStep, float baseAlpha) {
    const SlideTurn turn = PhotoSlideView::turnSlide(slide, frameStep, baseAlpha, paused_, slideLoading_);
    switch (turn.event) {
    case SlideEvent::HoldBegins: askNext(slide); break;
    case SlideEvent::TurnOver: endSlide(); break;
    case SlideEvent::None: break;
    }
    return turn.shown;
}

void FLICKR_Mode::draw() { slideView_.draw(scene()); }
