#include "modes/photo_slide_view.h"

#include "core/setting_names.h"
#include "layer/gl_layer.h"
#include "modes/line_placing.h"
#include "modes/mode_drawing.h"
#include "modes/screen_edges.h"
#include "modes/text_lines.h"
#include "modes/view_motion.h"
#include "modes/view_width.h"
#include "text/clock_text.h"
#include "text/outline_font.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The height of the screen is 24 units at the photo whatever its shape; a
// photo is shown at most 28 units across and 20 down.
constexpr float kScreenUnits = 24, kPhotoMostWide = 28, kPhotoMostHigh = 20;
}  // namespace

PhotoSlideView::Extent PhotoSlideView::photoExtent(int pictureWidth, int pictureHeight, int screenHeight) {
    const float perPixel = kScreenUnits / static_cast<float>(screenHeight > 0 ? screenHeight : 1);
    float h = static_cast<float>(pictureHeight) * perPixel;
    float w = static_cast<float>(pictureWidth) * perPixel;
    if (pictureWidth > pictureHeight && w > kPhotoMostWide) {
        h = kPhotoMostWide / w * h;
        w = kPhotoMostWide;
    }
    if (h > kPhotoMostHigh) {
        w = w * (kPhotoMostHigh / h);
        h = kPhotoMostHigh;
    }
    return {-w / 2, w / 2, -h / 2, h / 2};
}

ShownBox PhotoSlideView::photoBox(int screenHeight) {
    const float perUnit = static_cast<float>(std::max(screenHeight, 1)) / kScreenUnits;
    return {static_cast<int>(std::ceil(kPhotoMostWide * perUnit)), static_cast<int>(std::ceil(kPhotoMostHigh * perUnit))};
}

namespace {
// The card is nearest, and largest, as it fades out.
constexpr float kCardNearest = 29.5f;
// The slide's texts stand 30 units away.
constexpr float kSlideDistance = 30;
// The card's logo: two texts each centred where the one before ended.
const char* const kLogo[2] = {"flick ", " r  "};
// What follows a description cut short.
const char* const kMore = " ...";

// The logo as one line, centred 0.2 units left of the card's middle.
FitLine logoLine(float size) {
    const TextExtent first = measureText(kLogo[0]), second = measureText(kLogo[1]);
    const float start1 = -first.measured / 2, start2 = start1 + first.advance - second.measured / 2;
    const float left = std::min(start1 + first.inkLeft, start2 + second.inkLeft);
    const float right = std::max(start1 + first.inkRight, start2 + second.inkRight);
    return {-0.2f + size * left, -0.2f + size * right, -0.2f, true};
}

void drawPhoto(GLuint texture, const PhotoSlideView::Extent& e, float shown, bool covers) {
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, texture);
    glTranslatef(0, 0, -30);
    glColor4f(1, 1, 1, shown);
    if (covers) glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(e.left, e.bottom, 1);
    glTexCoord2f(1, 0);
    glVertex3f(e.right, e.bottom, 1);
    glTexCoord2f(1, 1);
    glVertex3f(e.right, e.top, 1);
    glTexCoord2f(0, 1);
    glVertex3f(e.left, e.top, 1);
    glEnd();
    glEnable(GL_BLEND);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

// The window pixels drawPhoto's quad covers: those whose centres lie within
// its corners as projected. False when it covers none.
bool photoPixels(const PhotoSlideView::Extent& e, int& x, int& y, int& width, int& height) {
    GLdouble projection[16], modelview[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0, 0, -30);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glPopMatrix();
    GLdouble left, bottom, right, top, depth;
    if (gluProject(e.left, e.bottom, 1, modelview, projection, viewport, &left, &bottom, &depth) != GL_TRUE ||
        gluProject(e.right, e.top, 1, modelview, projection, viewport, &right, &top, &depth) != GL_TRUE)
        return false;
    x = static_cast<int>(std::ceil(left - 0.5));
    y = static_cast<int>(std::ceil(bottom - 0.5));
    width = static_cast<int>(std::ceil(right - 0.5)) - x;
    height = static_cast<int>(std::ceil(top - 0.5)) - y;
    return width > 0 && height > 0;
}

// Dots growing towards the viewport's edge on `side` (1 right, -1 left): the
// tip as far in from it as the status line's start (x 16 at 4:3).
void drawArrow(float side, float alpha) {
    static constexpr struct {
        float size, x, y;
    } kPoints[] = {{2, -0.3f, 0.75f}, {2, -0.3f, -0.75f}, {2.5f, -0.2f, 0.5f}, {2.5f, -0.2f, -0.5f},
                   {3, -0.1f, 0.25f}, {3, -0.1f, -0.25f}, {3.5f, 0, 0}};
    const ViewEdges edges = viewEdges(30);
    const float tip = edges.halfWidth - edges.sideInset();
    glPushMatrix();
    glColor4f(0.8f, 0.8f, 0.8f, alpha);
    for (const auto& p : kPoints) {
        glPointSize(p.size);
        glBegin(GL_POINTS);
        glVertex3f(side * (tip + p.x), p.y, -30);
        glEnd();
    }
    glPopMatrix();
    glPointSize(1);
}

// A rectangle at z 1 of the current matrix, less `hole` (inside it) when given:
// four strips whose shared edges meet exactly, so each pixel is drawn once.
void drawRectangle(const PhotoSlideView::Extent& r, const PhotoSlideView::Extent* hole) {
    auto strip = [](float left, float right, float bottom, float top) {
        glVertex3f(left, bottom, 1);
        glVertex3f(right, bottom, 1);
        glVertex3f(right, top, 1);
        glVertex3f(left, top, 1);
    };
    glBegin(GL_QUADS);
    if (!hole) {
        strip(r.left, r.right, r.bottom, r.top);
    } else {
        strip(r.left, r.right, r.bottom, hole->bottom);
        strip(r.left, r.right, hole->top, r.top);
        strip(r.left, hole->left, hole->bottom, hole->top);
        strip(hole->right, r.right, hole->bottom, hole->top);
    }
    glEnd();
}
}  // namespace

PhotoSlideView::Extent PhotoSlideView::coveredPart(const Extent& photo, float offset, float distance) {
    // The photo lies 29 units from the eye; a rectangle `distance` away and
    // moved by `offset` sees it through the same screen pixels at this place,
    // less a margin of about two pixels so that the photo always overlaps the edge.
    constexpr float kPhotoDistance = 29, kMargin = 0.06f;
    const float k = distance / kPhotoDistance;
    return {photo.left * k - offset + kMargin, photo.right * k - offset - kMargin, photo.bottom * k - offset + kMargin,
            photo.top * k - offset - kMargin};
}

PhotoSlideView::PhotoSlideView(GLLayer& show) : layer(show), background(setting::kPhotoColour, 5) {
    statusText = timeText();
}

const std::array<float, 3>& PhotoSlideView::colour() const { return background.tint(layer.palette); }

void PhotoSlideView::prepare() {
    background.create(*layer.pictureLoader, layer.palette);
    stillFrame.prepare();
    photoCopy.prepare();
    backdrop.prepare();
}

void PhotoSlideView::release() {
    background.release(*layer.pictureLoader);
    stillFrame.release();
    photoCopy.release();
    backdrop.release();
}

void PhotoSlideView::changeColour() { background.nextColour(layer.palette); }

void PhotoSlideView::beginFrame() {
    statusText = timeText();
    view = FrameView{};
}

void PhotoSlideView::showNotice() { view.notice = true; }

void PhotoSlideView::showSlideshow() { view.slideshow = true; }

void PhotoSlideView::showSlide(std::size_t index, const Slide& slide, float shown, bool mayKeep, const PhotoScene& scene) {
    view.slide = true;
    view.slideIndex = index;
    view.shownSlide = &slide;
    view.slideShown = shown;
    if (mayKeep && shown >= 1 && !drawUnderPhoto) view.stillKey = stillKey(slide, scene);
}

void PhotoSlideView::forgetSlide() {
    stillFrame.forget();
    photoCopy.forget();
}

void PhotoSlideView::draw(const PhotoScene& scene) {
    if (!view.slideshow && !view.notice) return;
    glLoadIdentity();
    if (view.notice) {
        drawNotice("No Images found, switching to Default Mode", layer.curFontScale);
        return;
    }
    const float textScale = layer.curFontScale * 0.75f;
    const std::string& key = view.stillKey;
    const int viewport = layer.drawnView();
    if (!key.empty() && stillFrame.holds(key, viewport)) {
        stillFrame.draw(viewport);
        return;
    }
    // A slide not shown at all (the first and last frames of its fades) draws
    // nothing but fully transparent colour, which changes no pixel.
    const bool slide = view.slide && (view.slideShown > 0 || drawUnderPhoto);
    if (slide && !drawUnderPhoto) keepPhoto(*view.shownSlide);
    if (view.slide && !view.title && !drawUnderPhoto) {
        drawBackdrop(textScale, scene);
        if (slide) drawSlide(*view.shownSlide, view.slideShown, scene);
    } else {
        drawBackground();
        if (view.title) drawTitleCard(textScale, scene.tagName);
        if (slide) drawSlide(*view.shownSlide, view.slideShown, scene);
        drawTagBar(textScale, scene);
    }
    if (!key.empty()) stillFrame.keep(key, viewport);
}

// The background and the tag bar, from their copy when it stands for them;
// the slide, drawn next, finds the state the background alone leaves.
void PhotoSlideView::drawBackdrop(float textScale, const PhotoScene& scene) {
    const int viewport = layer.drawnView();
    const std::string key = backdropKey(scene);
    if (backdrop.holds(key, viewport)) {
        backdrop.draw(viewport);
    } else {
        drawBackground();
        GLfloat normal[3] = {};
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        backdropNormal = {normal[0], normal[1], normal[2]};
        drawTagBar(textScale, scene);
        backdrop.keep(key, viewport);
    }
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glNormal3f(backdropNormal[0], backdropNormal[1], backdropNormal[2]);
}

// The tag bar's text, colours and size, and the background's texture.
std::string PhotoSlideView::backdropKey(const PhotoScene& scene) const {
    return "backdrop " + std::to_string(background.texture()) + ' ' + std::to_string(background.index()) + ' ' +
           (scene.paused ? "paused " : "") + std::to_string(scene.sourceIndex) + ' ' +
           std::to_string(scene.kind ? static_cast<int>(*scene.kind) : -1) + ' ' + std::to_string(layer.curFontScale) +
           ' ' + std::to_string(layer.display.screenWidth) + 'x' + std::to_string(layer.display.screenHeight) + '\n' +
           scene.tagName;
}

void PhotoSlideView::drawBackground() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, background.texture());
    drawBackgroundList(background.list());
    glDisable(GL_TEXTURE_2D);
}

// Everything a held slide's frame is drawn from, but the viewport (which the
// still frame checks itself) and the turn (a new turn forgets the copy).
std::string PhotoSlideView::stillKey(const Slide& slide, const PhotoScene& scene) const {
    return std::to_string(slide.picture.textureId) + ' ' + std::to_string(slide.picture.pictureWidth) + 'x' +
           std::to_string(slide.picture.pictureHeight) + ' ' + std::to_string(scene.pictureNumber) + '/' +
           std::to_string(scene.pictureCount) + ' ' + std::to_string(background.index()) + ' ' +
           std::to_string(scene.sourceIndex) + ' ' + (scene.paused ? "paused " : "") +
           std::to_string(layer.curFontScale) + ' ' + std::to_string(layer.display.screenWidth) + 'x' +
           std::to_string(layer.display.screenHeight) + '\n' + scene.tagName + '\n' + slide.title + '\n' +
           slide.description;
}

// The photo's pixels depend on its texture, its place (the picture's and the
// screen's sizes) and the normal lighting sees; the viewport is checked by the copy.
std::string PhotoSlideView::photoCopyKey(const Slide& slide) const {
    char normal[96];
    std::snprintf(normal, sizeof normal, "%a %a %a", static_cast<double>(photoNormal[0]),
                  static_cast<double>(photoNormal[1]), static_cast<double>(photoNormal[2]));
    return "photo " + std::to_string(slide.picture.textureId) + ' ' + std::to_string(slide.picture.pictureWidth) +
           'x' + std::to_string(slide.picture.pictureHeight) + ' ' + std::to_string(layer.display.screenHeight) + ' ' +
           normal;
}

// Before anything else of a frame that draws the photo: the photo drawn
// opaque and copied, once a turn and viewport; the background then covers it.
void PhotoSlideView::keepPhoto(const Slide& slide) {
    const int viewport = layer.drawnView();
    const std::string key = photoCopyKey(slide);
    if (photoCopy.holds(key, viewport)) return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    glNormal3f(photoNormal[0], photoNormal[1], photoNormal[2]);
    drawPhoto(slide.picture.textureId,
              photoExtent(slide.picture.pictureWidth, slide.picture.pictureHeight, layer.display.screenHeight), 1, true);
    glPopAttrib();
    photoCopy.keep(key, viewport);
}

bool PhotoSlideView::stepCard(float& step, float baseAlpha) {
    step *= 2;
    const CardFrame card = approachCard(cardZ, step, baseAlpha);
    if (card.done) cardZ = -35;
    view.title = true;
    view.titleZ = cardZ;
    view.titleAlpha = card.alpha;
    view.date = dateText();
    return card.done;
}

void PhotoSlideView::drawTitleCard(float textScale, const std::string& tagName) const {
    const float titleAlpha = view.titleAlpha;
    const std::string& date = view.date;
    const float s = layer.curFontScale * 1.5f;
    const Fit fit = fitLines({logoLine(textScale), measureLine(tagName, LineAlign::Centre, s, true),
                              measureLine(date, LineAlign::Centre, 1, true)},
                             {viewTanHalfWidth(), kCardNearest, 0, 0, false});
    glPushMatrix();
    glTranslatef(0, 0, view.titleZ);
    glPushMatrix();
    glTranslatef(-0.2f, 1, 0);
    glScalef(textScale * fit.scales[0], textScale * fit.scales[0], 1);
    glColor4f(0, 0.3882f, 0.8627f, titleAlpha);
    drawText(kLogo[0], true);
    glColor4f(1, 0, 0.5176f, titleAlpha);
    drawText(kLogo[1], true);
    glPopMatrix();
    glColor4f(1, 1, 1, titleAlpha);
    glPushMatrix();
    drawLine(tagName, LineAlign::Centre, s, 1, fit.scales[1]);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0, -1, 0);
    drawLine(date, LineAlign::Centre, 1, 1, fit.scales[2]);
    glPopMatrix();
    glPopMatrix();
}

SlideTurn PhotoSlideView::turnSlide(Slide& slide, float frameStep, float baseAlpha, bool paused, bool nextLoading) {
    SlideEvent event = SlideEvent::None;
    float shown = slide.phase;
    if (slide.phase < 1) {
        slide.phase += frameStep * 0.0125f;
    } else if (slide.hold == kHoldFrames) {
        event = SlideEvent::HoldBegins;
    } else if (slide.hold > 0) {
        if (!paused) --slide.hold;  // paused: the hold goes on
    } else if (nextLoading) {
        // The next photo is not in yet: this one stays until it is.
    } else if (shown < 2) {
        slide.phase += frameStep * 0.0125f;
        shown = 2 - slide.phase;
    } else {
        shown = 0;
        event = SlideEvent::TurnOver;
    }
    return {std::min(shown, baseAlpha), event};
}

// The shadows and the white frame around the photo. Once the photo is fully
// shown it is opaque (its pixels' alpha is made 255 when it is decoded) and
// hides what lies under it: they are drawn around it only. The pixels are the
// same; the frame costs a border instead of three fills of the photo's area.
void PhotoSlideView::drawSlideFrame(const Extent& e, float shown) {
    const bool covers = shown >= 1.0f && !drawUnderPhoto;
    auto quad = [&](float margin, float offset, float depth) {
        const Extent hole = coveredPart(e, offset, depth);
        drawRectangle({e.left - margin, e.right + margin, e.bottom - margin, e.top + margin}, covers ? &hole : nullptr);
    };
    glPushMatrix();
    glTranslatef(-0.125f, -0.125f, -30.1f);
    glColor4f(0.25f, 0.25f, 0.25f, std::min(0.5f, shown));
    quad(0.25f, -0.125f, 29.1f);
    glTranslatef(-0.075f, -0.075f, 0.05f);
    glColor4f(0.25f, 0.25f, 0.25f, std::min(0.25f, shown));
    quad(0.25f, -0.2f, 29.05f);
    glTranslatef(0.2f, 0.2f, 0.05f);
    glColor4f(1, 1, 1, shown - 0.1f);
    quad(0.2f, 0, 29);
    glPopMatrix();
}

// The photo itself, blended from its opaque copy where there is one, without
// blending once it covers what lies under it.
void PhotoSlideView::drawPhotoOf(const Slide& slide, const Extent& e, float shown) {
    // The normal the photo is lit with is whatever the texts before it left.
    GLfloat normal[3] = {};
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    photoNormal = {normal[0], normal[1], normal[2]};
    int x = 0, y = 0, width = 0, height = 0;
    if (!drawUnderPhoto && photoCopy.holds(photoCopyKey(slide), layer.drawnView()) &&
        photoPixels(e, x, y, width, height)) {
        photoCopy.drawBlended(layer.drawnView(), std::min(shown, 1.0f), x, y, width, height);
        // What drawing the photo leaves behind, which the marks and texts after it draw with.
        glLoadIdentity();
        glBindTexture(GL_TEXTURE_2D, slide.picture.textureId);
        glTexCoord2f(0, 1);
        glColor4f(1, 1, 1, shown);
        glDisable(GL_TEXTURE_2D);
    } else {
        drawPhoto(slide.picture.textureId, e, shown, shown >= 1.0f && !drawUnderPhoto);
    }
}

void PhotoSlideView::drawSlide(const Slide& slide, float shown, const PhotoScene& scene) {
    const float textAlpha = shown - 0.1f;
    const float s = layer.curFontScale;
    const Extent e = photoExtent(slide.picture.pictureWidth, slide.picture.pictureHeight, layer.display.screenHeight);
    drawSlideFrame(e, shown);
    if (!slide.title.empty()) {
        const Fit fit = fitLines({measureLine(slide.title, LineAlign::Centre, s, true)},
                                 {viewTanHalfWidth(), kSlideDistance, 0, 0, false});
        glPushMatrix();
        glTranslatef(0, e.top + 0.75f, -30);
        glColor4f(1, 1, 1, textAlpha);
        drawLine(slide.title, LineAlign::Centre, s, s, fit.scales[0]);
        glPopMatrix();
    }
    if (!slide.description.empty()) drawDescription(slide.description, e.bottom, textAlpha);
    drawPhotoOf(slide, e, shown);
    // Arrow marks: more photos of this tag after this one (right), before it (left).
    if (scene.pictureNumber < scene.pictureCount) drawArrow(1, textAlpha);
    if (scene.pictureNumber > 1) drawArrow(-1, textAlpha);
}

// Four lines at most, and the fourth always ends with " ...".
std::vector<std::string> PhotoSlideView::descriptionLines(const std::string& text, bool& more) {
    return wrapLines(text, kArticleLineColumns, 4, more);
}

void PhotoSlideView::drawDescription(const std::string& text, float bottom, float alpha) const {
    const float s = layer.curFontScale;
    bool more = false;
    const std::vector<std::string> lines = descriptionLines(text, more);
    // The lines shrink together when the widest is wider than the screen.
    std::vector<FitLine> measured;
    for (const std::string& line : lines) measured.push_back(measureLine(line, LineAlign::Centre, s));
    if (more && !measured.empty()) {
        // The marks continue the fourth line where it ended, smaller.
        const TextExtent line = measureText(lines.back()), marks = measureText(kMore);
        const float end = -line.measured / 2 + line.advance;
        measured.back().right = std::max(measured.back().right, s * (end + 0.8f * (-0.25f + marks.inkRight)));
    }
    const Fit fit = fitLines(measured, {viewTanHalfWidth(), kSlideDistance, 0, 0, false});
    float lineY = -1.25f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        glLoadIdentity();
        glTranslatef(0, lineY + bottom, -30);
        glColor4f(1, 1, 1, alpha);
        drawLine(lines[i], LineAlign::Centre, s, s, fit.scales[i]);
        lineY -= 0.75f;
    }
    if (more) {
        glScalef(0.8f, 0.8f, 1);
        drawTextLeft(kMore);
    }
}

void PhotoSlideView::drawTagBar(float textScale, const PhotoScene& scene) {
    const auto& c = colour();
    const PhotoSourceKind kind = scene.kind.value_or(PhotoSourceKind::Tag);
    const std::string& tagName = scene.tagName;
    const char* const label = kind == PhotoSourceKind::Folder ? " | Folder |  " : kind == PhotoSourceKind::Feed ? " | Feed |  " : " | Popular Tags |  ";
    // At the viewport's top left; the four texts as one line for its place and size.
    const CornerPlace place = topLeftPlace(std::string("flick r ") + label + tagName, textScale, viewEdges(30));
    glLoadIdentity();
    glPushMatrix();
    glTranslatef(place.x, place.y, -30);
    glScalef(place.size, place.size, 1);
    glColor3f(0, 0.3882f, 0.8627f);
    drawTextLeft("flick");
    glColor3f(1, 0, 0.5176f);
    drawTextLeft(" r ");
    glColor3f(c[0] + 0.05f, c[1] + 0.05f, c[2] + 0.05f);
    drawTextLeft(label);
    glColor3f(1, 1, 1);
    drawTextLeft(tagName);
    glPopMatrix();
    if (scene.paused) drawPauseMark();
}

// Two small bars at the bottom right, beside the hint, while Space holds the
// show (the top right corner is the link code's).
void PhotoSlideView::drawPauseMark() {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // Against the viewport's bottom right edges, where a 4:3 screen has them
    // (x 14.5 to 15.35, y -12 to -11.1 at 30 units).
    const ViewEdges edges = viewEdges(30);
    const float right = edges.halfWidth - 1.2185f, bottom = -edges.halfHeight + 0.4264f;
    glLoadIdentity();
    glTranslatef(0, 0, -30);
    glColor4f(1, 1, 1, 0.8f);
    glBegin(GL_QUADS);
    for (float left : {right - 0.85f, right - 0.3f}) {
        glVertex3f(left, bottom, 0);
        glVertex3f(left + 0.3f, bottom, 0);
        glVertex3f(left + 0.3f, bottom + 0.9f, 0);
        glVertex3f(left, bottom + 0.9f, 0);
    }
    glEnd();
    glPopAttrib();
}

void PhotoSlideView::drawStatus(const std::string& page) {
    drawCornerText(Corner::BottomLeft, statusText, layer.curFontScale * 0.75f, 1, colour(), 1);  // opaque here
    linkCode.draw(page);
}

void PhotoSlideView::drawHint() {
    drawCornerText(Corner::BottomRight, "f1", layer.curFontScale * 0.75f, 1, colour(), 0.65f);
}

void PhotoSlideView::drawHelp() {
    // A fixed scale: the photo mode's help ignores the text size.
    drawHelpPanel(0.75f, colour(),
                  {"F8 - Change Background Color", "Right - Next Photo", "Left - Previous Photo", "Space - Pause",
                   "Enter - Open Page", "q - Code of the Page", kHelpGap, "r - RSS mode", "n - Default mode",
                   "F4 - visit pelk's site"},
                  layer.manyShows);
}
