// The photo mode's tags and slideshow steps, slide loading, keys, status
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

namespace {
FeedStore& store() { return theFeedStore(); }
}  // namespace

FLICKR_Mode::FLICKR_Mode() {
    statusText = timeText();
    tags = readPopularTags();
    readSetting(setting::kPhotoColour, rgbidx);
    // Only F8 keeps the index in range; an edited settings file might not.
    rgbidx = rgbidx < 0 ? 5 : rgbidx % 8;
    writeSetting(setting::kModeType, kPhotoModeType);
}

const std::array<float, 3>& FLICKR_Mode::colour() const { return theLayer().palette[static_cast<std::size_t>(rgbidx)]; }

bool FLICKR_Mode::start() {
    noticeFrames = 100;
    switchRequested = false;
    anyLoaded = false;
    store().ClearSources(kStoreKey);
    // Every tag at once, in the background; draw() adds them once all have answered.
    std::vector<FeedRequest> requests;
    for (const std::string& tag : tags) requests.push_back({tag, photoFeedUrl(tag), FeedKind::PhotoTag});
    feeds.start(std::move(requests));
    feedsLoading = true;

    enableModeState();
    theLayer().pictureLoader->setFilter(TextureFilter::Linear);
    createBackground(background, backgroundList, colour());
    stillFrame.prepare();
    return true;
}

bool FLICKR_Mode::finishLoading() {
    if (!feeds.poll()) return false;
    anyLoaded = feeds.addTo(kStoreKey);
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
    feeds.abandon();
    feedsLoading = false;
    slideLoad.abandon();
    upload.drop();
    slideLoading = false;
    PictureLoader& loader = *theLayer().pictureLoader;
    loader.deleteTexture(slides[0].picture);
    loader.deleteTexture(slides[1].picture);
    deleteBackground(background, backgroundList);
    stillFrame.release();
    return true;
}

int FLICKR_Mode::loadNextSlide() {
    int other = (currentSlide + 1) % 2;
    store().NextItem(kStoreKey);
    FeedItem& item = store().CurrentItem(kStoreKey);
    Slide& slide = slides[static_cast<std::size_t>(other)];
    slide.phase = 0;
    slide.imageUrl = item[ItemField::ImageUrl];
    slide.title = item[ItemField::Title];
    slide.description = item[ItemField::Description];
    // A load still running for that slide is superseded. Its texture stays,
    // to be filled again: making a large texture's storage costs a long frame.
    slideLoad.abandon();
    upload.drop();
    if (!platform::isWebAddress(slide.imageUrl)) {
        pictureArrived(other, DecodedPicture{});
        return other;
    }
    slideLoading = true;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    slideLoad.submit(slide.imageUrl, [this, other, url = slide.imageUrl, maxSide](const platform::CancelToken& cancel) {
        auto picture = std::make_shared<DecodedPicture>(decodePicture(url, maxSide, &cancel));
        return platform::Apply([this, other, picture] { pictureArrived(other, std::move(*picture)); });
    });
    return other;
}

void FLICKR_Mode::pictureArrived(int index, DecodedPicture&& picture) {
    if (!picture.ok || picture.pictureWidth == 0 || picture.pictureHeight == 0) {
        slideLoading = false;
        pictureReady = false;  // halts the show on this tag
        return;
    }
    upload.begin(std::move(picture), slides[static_cast<std::size_t>(index)].picture, theLayer().pictureLoader->filter);
}

void FLICKR_Mode::continueLoading() {
    slideLoad.poll();
    if (upload.active() && upload.step()) {
        slideLoading = false;
        pictureReady = true;
    }
}

void FLICKR_Mode::applyStep() {
    switch (slideStep) {
    case SlideStep::NextTag:
        slideStep = SlideStep::None;
        store().NextSource(kStoreKey);
        tagName = store().CurrentSource(kStoreKey).name;
        titleActive = true;
        showPicture = false;
        pictureReady = false;  // until the tag's first photo is in
        currentSlide = loadNextSlide();
        pictureNumber = 1;
        pictureCount = store().ItemCount(kStoreKey);
        break;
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
    stillFrame.forget();
    showPicture = false;
    Slide& slide = slides[static_cast<std::size_t>(currentSlide)];
    slide.phase = 0;
    slide.hold = kHoldFrames;
    slideStep = pictureNumber == pictureCount ? SlideStep::NextTag : SlideStep::NextPicture;
}

bool FLICKR_Mode::handleKeys() {
    if (keyTable.consume(VK_RETURN_KEY) || keyTable.consume(VK_LEFT_KEY) || keyTable.consume(VK_RIGHT_KEY) ||
        keyTable.consume(VK_UP_KEY) || keyTable.consume(VK_DOWN_KEY)) {
        // No navigation in a slideshow: the keys are swallowed.
    } else if (keyTable.consume(VK_F8_KEY)) {
        changeBackgroundColor();
    } else if (keyTable.consume(VK_F4_KEY)) {
        platform::openUrl(homePageUrl());
    }
    return true;
}

bool FLICKR_Mode::drawStatus() {
    drawCornerText(-16, statusText, theLayer().curFontScale * 0.75f, 1, colour(), 1);  // opaque here
    return true;
}

bool FLICKR_Mode::drawHint() {
    drawCornerText(16, "f1", theLayer().curFontScale * 0.75f, 1, colour(), 0.65f);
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
                   {-4, -2.5f, "r - RSS mode"},
                   {-4, -3.25f, "n - Default mode"},
                   {-4, -4, "F4 - visit pelk's site"}});
    return true;
}
