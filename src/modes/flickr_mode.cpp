// The photo mode's tags and slideshow steps, slide loading, keys, status
// line, hint, help and notice. The slide view is flickr_slide_view.cpp.
#include "flickr_mode.h"

#include "clock_text.h"
#include "feed_fetch.h"
#include "feed_list.h"
#include "gl_layer.h"
#include "home_page.h"
#include "key_table.h"
#include "outline_font.h"
#include "platform.h"
#include "settings_store.h"

#include <strings.h>

namespace {
FeedStore& store() { return theFeedStore(); }

// Pictures come from the web only: a file name or a network path in a feed
// is never opened.
bool isPictureAddress(const std::string& url) {
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}
}  // namespace

FLICKR_Mode::FLICKR_Mode() {
    statusText = timeText();
    tags = readPopularTags();
    readSetting("FLICKR_Mode_rgbidx", rgbidx);
    // Only F8 keeps the index in range; an edited settings file might not.
    rgbidx = rgbidx < 0 ? 5 : rgbidx % 8;
    writeSetting("GLLayer_curModeType", kPhotoModeType);
}

const std::array<float, 3>& FLICKR_Mode::colour() const { return theLayer().palette[static_cast<std::size_t>(rgbidx)]; }

bool FLICKR_Mode::start() {
    noticeFrames = 100;
    switchRequested = false;
    anyLoaded = false;
    store().ClearSources(kStoreKey);
    for (const std::string& tag : tags) anyLoaded = FetchPhotoFeed(tag, kStoreKey) || anyLoaded;
    if (anyLoaded) step = SlideStep::NextTag;

    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);

    PictureLoader& loader = *theLayer().pictureLoader;
    loader.setFilter(Linear);
    loader.loadResourceTga(106, "IDL_TGA", background);
    backgroundList = glGenLists(1);
    recordBackground();
    return true;
}

void FLICKR_Mode::recordBackground() {
    const auto& c = colour();
    glNewList(backgroundList, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, background.textureId);
    glTranslatef(0, 0, -80);
    glColor3f(c[0], c[1], c[2]);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-45, -35, 1);
    glTexCoord2f(1, 0);
    glVertex3f(45, -35, 1);
    glTexCoord2f(1, 1);
    glVertex3f(45, 35, 1);
    glTexCoord2f(0, 1);
    glVertex3f(-45, 35, 1);
    glEnd();
    glEndList();
}

void FLICKR_Mode::changeBackgroundColor() {
    rgbidx = static_cast<std::int32_t>((static_cast<std::uint32_t>(rgbidx) + 1) % 8);
    writeSetting("FLICKR_Mode_rgbidx", rgbidx);
    recordBackground();
}

bool FLICKR_Mode::stop() {
    PictureLoader& loader = *theLayer().pictureLoader;
    loader.deleteTexture(background);
    loader.deleteTexture(slides[0].picture);
    loader.deleteTexture(slides[1].picture);
    if (backgroundList) glDeleteLists(backgroundList, 1);
    backgroundList = 0;
    return true;
}

int FLICKR_Mode::loadNextSlide() {
    int other = (currentSlide + 1) % 2;
    store().NextItem(kStoreKey);
    FeedItem& item = store().CurrentItem(kStoreKey);
    Slide& slide = slides[static_cast<std::size_t>(other)];
    slide.phase = 0;
    slide.imageUrl = item[ImageUrl];
    slide.title = item[Title];
    slide.description = item[Description];
    pictureReady = false;
    if (isPictureAddress(slide.imageUrl) && theLayer().pictureLoader->loadPicture(slide.imageUrl, slide.picture))
        pictureReady = slide.picture.pictureWidth != 0 && slide.picture.pictureHeight != 0;
    return other;
}

void FLICKR_Mode::applyStep() {
    PictureLoader& loader = *theLayer().pictureLoader;
    switch (step) {
    case SlideStep::NextTag:
        step = SlideStep::None;
        store().NextSource(kStoreKey);
        tagName = store().CurrentSource(kStoreKey).name;
        titleActive = true;
        showPicture = false;
        loader.deleteTexture(slides[0].picture);
        loader.deleteTexture(slides[1].picture);
        currentSlide = loadNextSlide();
        pictureNumber = 1;
        pictureCount = store().ItemCount(kStoreKey);
        break;
    case SlideStep::NextPicture:
        ++pictureNumber;
        step = SlideStep::None;
        loader.deleteTexture(slides[static_cast<std::size_t>(currentSlide)].picture);
        currentSlide = (currentSlide + 1) % 2;
        showPicture = true;
        break;
    case SlideStep::None: break;
    }
}

void FLICKR_Mode::endSlide() {
    showPicture = false;
    Slide& slide = slides[static_cast<std::size_t>(currentSlide)];
    slide.phase = 0;
    slide.hold = 500;
    step = pictureNumber == pictureCount ? SlideStep::NextTag : SlideStep::NextPicture;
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

void FLICKR_Mode::drawNotice() {
    const float s = theLayer().curFontScale;
    glScalef(s, s, s);
    glPushMatrix();
    glTranslatef(0, 2, -30);
    glColor4f(1, 1, 1, 0.85f);
    drawText("No Images found, switching to Default Mode", true);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0, 1, -30);
    glColor4f(1, 1, 1, 0.85f);
    drawText("(please make sure that you are connected to the internet)", true);
    glPopMatrix();
    --noticeFrames;
    if (noticeFrames < 0 && !switchRequested) {
        theLayer().switchMode(kDefaultModeType);
        switchRequested = true;
    }
}

bool FLICKR_Mode::drawStatus() {
    statusText = timeText();
    const float s = theLayer().curFontScale * 0.75f;
    const auto& c = colour();
    glLoadIdentity();
    glTranslatef(-16, -12, -30);
    glScalef(s, s, 1);
    glColor4f(c[0] + 0.05f, c[1] + 0.05f, c[2] + 0.05f, 1);
    drawTextLeft(statusText);
    return true;
}

bool FLICKR_Mode::drawHint() {
    const float s = theLayer().curFontScale * 0.75f;
    const auto& c = colour();
    glLoadIdentity();
    glTranslatef(16, -12, -30);
    glScalef(s, s, 1);
    glColor4f(c[0] + 0.05f, c[1] + 0.05f, c[2] + 0.05f, 0.65f);
    drawTextLeft("f1");
    return true;
}

bool FLICKR_Mode::drawHelp() {
    if (!helpShown) return true;
    const auto& c = colour();
    glLoadIdentity();
    glTranslatef(0, 0, -15);
    glScalef(0.75f, 0.75f, 0.75f);  // fixed: the photo mode's help ignores the text size
    glPushMatrix();
    glColor4f(c[0] + 0.05f, c[1] + 0.05f, c[2] + 0.05f, 0.25f);
    glBegin(GL_QUADS);
    glVertex3f(5.2f, 5, 0);
    glVertex3f(-5.2f, 5, 0);
    glVertex3f(-5.2f, -5, 0);
    glVertex3f(5.2f, -5, 0);
    glEnd();
    glPopMatrix();
    glColor4f(1, 1, 1, 0.75f);
    auto line = [](float x, float y, const char* text) {
        glPushMatrix();
        glTranslatef(x, y, 0);
        drawTextLeft(text);
        glPopMatrix();
    };
    line(-4.5f, 4, "press f1 to close this window");
    line(-4.5f, 3, "keys:");
    glScalef(0.9f, 0.9f, 0.9f);
    line(-4, 2.25f, "Esc - Quit");
    line(-4, 1.5f, "F8 - Change Background Color");
    line(-4, -2.5f, "r - RSS mode");
    line(-4, -3.25f, "n - Default mode");
    line(-4, -4, "F4 - visit pelk's site");
    return true;
}
