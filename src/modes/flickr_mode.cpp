// The photo mode's sources and slideshow steps, slide loading, keys, status
// line, hint, help and notice. The slide view is flickr_slide_view.cpp.
#include "modes/flickr_mode.h"

#include "content/feed_fetch.h"
#include "content/feed_list.h"
#include "core/key_table.h"
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "layer/gl_layer.h"
#include "modes/home_page.h"
#include "modes/mode_drawing.h"
#include "platform/platform.h"
#include "text/clock_text.h"
#include "text/outline_font.h"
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
}  // namespace

FLICKR_Mode::FLICKR_Mode(GLLayer& show) : Nimbra_Mode(show) {
    statusText = timeText();
    entries = readPhotoSources();
    readSetting(setting::kPhotoColour, rgbidx);
    // Only F8 keeps the index in range; an edited settings file might not.
    rgbidx = rgbidx < 0 ? 5 : rgbidx % 8;
    layer.rememberMode(kPhotoModeType);
}

FLICKR_Mode::~FLICKR_Mode() { layer.shownItems->dropAll(this); }

std::string FLICKR_Mode::shownItem() const {
    if (view.notice) return "notice";
    if (!view.slide) return view.title ? "card " + tagName : "";
    return "photo " + slides[view.slideIndex].imageUrl;
}

const std::array<float, 3>& FLICKR_Mode::colour() const { return layer.palette[static_cast<std::size_t>(rgbidx)]; }

bool FLICKR_Mode::start() {
    noticeFrames = 100;
    switchRequested = false;
    anyLoaded = false;
    sources.clear();
    sourceIndex = -1;
    sourceSpent = retryLoad = false;
    spentInRow = 0;
    // Every source at once, in the background; step() takes them once all have answered.
    std::vector<FeedRequest> requests;
    folders.clear();
    for (const PhotoSourceEntry& entry : entries) {
        if (entry.kind == PhotoSourceKind::Folder) {
            folders.push_back(std::make_unique<PhotoFolder>(entry.location));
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
    createBackground(*layer.pictureLoader, background, backgroundList, colour());
    stillFrame.prepare();
    photoCopy.prepare();
    backdrop.prepare();
    return true;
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
        }
        sources.push_back(std::move(source));
    }
    folders.clear();
    anyLoaded = !sources.empty();
    if (anyLoaded) slideStep = SlideStep::NextTag;
    feeds.abandon();  // done with: frees the parsed items
    feedsLoading = false;
    return true;
}

void FLICKR_Mode::recordBackground() { recordBackgroundQuad(backgroundList, background.textureId, colour()); }

void FLICKR_Mode::changeBackgroundColor() {
    rgbidx = nextPaletteIndex(rgbidx, setting::kPhotoColour);
    recordBackground();
}

bool FLICKR_Mode::stop() {
    layer.shownItems->dropAll(this);
    feeds.abandon();
    feedsLoading = false;
    folders.clear();
    sources.clear();
    slideLoad.abandon();
    upload.drop();
    slideLoading = false;
    PictureLoader& loader = *layer.pictureLoader;
    loader.deleteTexture(slides[0].picture);
    loader.deleteTexture(slides[1].picture);
    deleteBackground(*layer.pictureLoader, background, backgroundList);
    stillFrame.release();
    photoCopy.release();
    backdrop.release();
    return true;
}

int FLICKR_Mode::loadNextSlide() {
    const int other = (currentSlide + 1) % 2;
    loadSlide(other);
    return other;
}

void FLICKR_Mode::loadSlide(int index) {
    PhotoSource* source = currentSource();
    Slide& slide = slides[static_cast<std::size_t>(index)];
    slide.phase = 0;
    loadingSlide = index;
    // A load still running for that slide is superseded. Its texture stays,
    // to be filled again: making a large texture's storage costs a long frame.
    slideLoad.abandon();
    upload.drop();
    if (!source) return;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // Sized for the tallest display it is shown on.
    int tallest = layer.display.screenHeight;
    if (!layer.manyShows)
        for (const platform::Viewport& view : platform::viewports()) tallest = std::max(tallest, view.height);
    // Past a photo another show has (or is about to have) on screen, while the source has others.
    auto elsewhere = [this](const std::string& name) { return layer.shownItems->heldByAnother(this, "photo " + name); };
    const ShownBox box = photoBox(tallest);
    if (source->folder) {
        std::string path = source->folder->next();
        for (std::size_t tries = 1; tries < source->folder->size() && elsewhere(path); ++tries) path = source->folder->next();
        slide.imageUrl = path;
        layer.shownItems->hold(this, index, "photo " + path);
        slide.title = fileTitle(path);
        slide.description.clear();  // the date, once the picture is read
        slideLoading = true;
        slideLoad.submit({}, [this, index, path, folder = source->folder->path(), maxSide, box](const platform::CancelToken& cancel) {
            auto picture = std::make_shared<DecodedPicture>(decodePictureFile(path, maxSide, &cancel, box));
            FolderFacts facts;
            facts.modifiedSeconds = platform::fileStatus(path).modifiedNs / 1000000000;
            facts.folderGone = !picture->ok && !platform::fileStatus(folder).folder;
            return platform::Apply([this, index, picture, facts] { pictureArrived(index, std::move(*picture), facts); });
        });
        return;
    }
    if (source->items.empty()) return;
    const auto itemCount = static_cast<std::int32_t>(source->items.size());
    source->cursor = (source->cursor + 1) % itemCount;
    for (std::int32_t tries = 1;
         tries < itemCount && elsewhere(source->items[static_cast<std::size_t>(source->cursor)][ItemField::ImageUrl]); ++tries)
        source->cursor = (source->cursor + 1) % itemCount;
    FeedItem& item = source->items[static_cast<std::size_t>(source->cursor)];
    layer.shownItems->hold(this, index, "photo " + item[ItemField::ImageUrl]);
    slide.imageUrl = item[ItemField::ImageUrl];
    slide.title = item[ItemField::Title];
    slide.description = item[ItemField::Description];
    // Only the web: a feed never names a file of this computer to be read.
    if (!platform::isWebAddress(slide.imageUrl)) {
        pictureArrived(index, DecodedPicture{});
        return;
    }
    slideLoading = true;
    slideLoad.submit(slide.imageUrl, [this, index, url = slide.imageUrl, maxSide, box](const platform::CancelToken& cancel) {
        auto picture = std::make_shared<DecodedPicture>(decodePicture(url, maxSide, &cancel, box));
        return platform::Apply([this, index, picture] { pictureArrived(index, std::move(*picture)); });
    });
}

void FLICKR_Mode::pictureArrived(int index, DecodedPicture&& picture, const FolderFacts& facts) {
    PhotoSource* source = currentSource();
    if (!picture.ok || picture.pictureWidth == 0 || picture.pictureHeight == 0) {
        slideLoading = false;
        if (!source || source->kind == PhotoSourceKind::Tag) {
            pictureReady = false;  // halts the show on this tag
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
        const std::int32_t number = index == currentSlide ? pictureNumber : pictureNumber + 1;
        ++turnSkips;
        countTurn();
        if (number <= pictureCount) retryLoad = true;
        else if (number == pictureNumber) sourceFailed();
        return;
    }
    if (source) {
        source->failuresInRow = 0;
        Slide& slide = slides[static_cast<std::size_t>(index)];
        if (source->folder) slide.description = dateText(picture.taken ? *picture.taken : platform::localTimeAt(facts.modifiedSeconds));
    }
    upload.begin(std::move(picture), slides[static_cast<std::size_t>(index)].picture, layer.pictureLoader->filter);
}

void FLICKR_Mode::countTurn() {
    const PhotoSource* source = currentSource();
    const auto places = static_cast<std::int32_t>(std::min<std::size_t>(source ? source->photoCount() : 0, kTurnPhotos));
    pictureCount = std::max<std::int32_t>(0, places - turnSkips);
}

void FLICKR_Mode::sourceFailed() {
    sourceSpent = true;
    if (sources.empty() || ++spentInRow < sources.size()) return;
    // Not one picture of any source could be shown: as if nothing had loaded.
    anyLoaded = false;
    noticeFrames = 100;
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
        slideLoading = false;
        pictureReady = true;
        spentInRow = 0;
    }
}

void FLICKR_Mode::applyStep() {
    switch (slideStep) {
    case SlideStep::NextTag: {
        slideStep = SlideStep::None;
        sourceSpent = false;
        if (sources.empty()) break;
        sourceIndex = (sourceIndex + 1) % static_cast<std::int32_t>(sources.size());
        PhotoSource& source = sources[static_cast<std::size_t>(sourceIndex)];
        tagName = source.name;
        titleActive = true;
        showPicture = false;
        pictureReady = false;  // until the source's first photo is in
        currentSlide = loadNextSlide();
        pictureNumber = 1;
        turnSkips = 0;
        countTurn();
        break;
    }
    case SlideStep::NextPicture:
        ++pictureNumber;
        slideStep = SlideStep::None;
        currentSlide = (currentSlide + 1) % 2;
        showPicture = true;
        break;
    case SlideStep::None: break;
    }
}

void FLICKR_Mode::endSlide() {
    layer.shownItems->drop(this, currentSlide);  // off the screen: another show may take it
    stillFrame.forget();
    photoCopy.forget();
    showPicture = false;
    Slide& slide = slides[static_cast<std::size_t>(currentSlide)];
    slide.phase = 0;
    slide.hold = kHoldFrames;
    // The turn goes on only to a photo asked for during this one's hold (a
    // folder's turn may have grown since, with nothing loaded for it).
    slideStep = pictureNumber >= pictureCount || sourceSpent || !nextAsked ? SlideStep::NextTag : SlideStep::NextPicture;
    nextAsked = false;
}

bool FLICKR_Mode::handleKeys() {
    if (layer.keys.consume(VK_RETURN_KEY) || layer.keys.consume(VK_LEFT_KEY) || layer.keys.consume(VK_RIGHT_KEY) ||
        layer.keys.consume(VK_UP_KEY) || layer.keys.consume(VK_DOWN_KEY)) {
        // No navigation in a slideshow: the keys are swallowed.
    } else if (layer.keys.consume(VK_F8_KEY)) {
        changeBackgroundColor();
    } else if (layer.keys.consume(VK_F4_KEY)) {
        platform::openUrl(homePageUrl());
    }
    return true;
}

bool FLICKR_Mode::drawStatus() {
    drawCornerText(Corner::BottomLeft, statusText, layer.curFontScale * 0.75f, 1, colour(), 1);  // opaque here
    return true;
}

bool FLICKR_Mode::drawHint() {
    drawCornerText(Corner::BottomRight, "f1", layer.curFontScale * 0.75f, 1, colour(), 0.65f);
    return true;
}

bool FLICKR_Mode::drawHelp() {
    if (!helpShown) return true;
    // A fixed scale: the photo mode's help ignores the text size.
    drawHelpPanel(0.75f, colour(),
                  {{-4.5f, 4, "press f1 to close this window"},
                   {-4.5f, 3, "keys:"},
                   {-4, 2.25f, "Esc - Quit"},
                   {-4, 1.5f, "F8 - Change Background Color"},
                   {-4, 0.75f, layer.manyShows ? kTabLine : ""},
                   {-4, -2.5f, "r - RSS mode"},
                   {-4, -3.25f, "n - Default mode"},
                   {-4, -4, "F4 - visit pelk's site"}});
    return true;
}
