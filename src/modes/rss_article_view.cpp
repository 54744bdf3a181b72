// The RSS mode's article view: the source introduction, the block of short
// lines turning away, the article turning in to be read and spinning off, and
// the faint background panel. Every motion is per frame, scaled by 100 / the
// display's refresh rate, so the timing on screen holds at any rate.
#include "modes/rss_mode.h"
#include "modes/line_placing.h"
#include "modes/mode_drawing.h"
#include "modes/text_lines.h"
#include "modes/view_motion.h"
#include "modes/view_width.h"

#include "layer/gl_layer.h"
#include "text/clock_text.h"
#include "text/outline_font.h"

#include <cmath>
#include <cstdio>

namespace {
const TextPose kIntroStart{0, 0, -35, 0, 0};
const TextPose kArticleStart{0, 0, -25, 295, -1};
const TextPose kBlockStart{0, 2, -15, 295, 0};

// The article is read while it turns slowest, at most 1/12 degree a step:
// from 350 to 405 degrees, 10 degrees before facing the viewer to 45 after.
constexpr float kReadFrom = 350 - 360, kReadTo = 405 - 360;
// The name and date are nearest, and largest, as they fade out.
constexpr float kIntroNearest = 29.5f;

const char* const kPrompt = "To view the full article, press Enter";
// What follows a description cut short, after its last line; before it (at
// its left end) when the paragraph reads right to left.
const char* const kMoreAfter = " ...";
const char* const kMoreBefore = "... ";

// The panel fades in to this opacity and stands there for the rest of the article.
constexpr float kPanelAlpha = 0.35f;

// How far an angle is from the facing-away 295 degrees, in whole degrees.
float turnDistance(float angle) {
    return static_cast<float>(std::abs(295 - static_cast<int>(angle) % 360));
}

// The block sinks faster while it faces the viewer.
float blockSink(float d) {
    static constexpr float kBounds[] = {10, 12.5f, 15, 20, 25, 30, 35, 45, 50, 55};
    static constexpr float kRates[] = {0.01f, 0.4f / 37, 0.2f / 17, 0.4f / 31, 0.1f / 7,
                                       0.016f, 0.2f / 11, 0.2f / 9,  0.025f,    0.2f / 7};
    for (int i = 0; i < 10; ++i)
        if (d < kBounds[i]) return kRates[i];
    return 0;
}

// The article crawls while it faces the viewer and speeds up to spin away.
float articleTurn(float angle) {
    static constexpr float kBounds[] = {330, 340, 350, 360, 370, 380, 390, 395, 400, 405,
                                        410, 420, 430, 440, 460, 480, 520, 600, 655};
    static constexpr float kRates[] = {0.5f,  0.25f, 0.125f, 1.0f / 12, 1.0f / 18, 0.05f, 1.0f / 24,
                                       0.05f, 0.0625f, 1.0f / 12, 0.125f, 0.25f, 0.5f, 1,
                                       2,     4,     8,     10,    12};
    for (int i = 0; i < 19; ++i)
        if (angle < kBounds[i]) return kRates[i];
    return 0;
}
}  // namespace

void RSS_Mode::beginSourceIntro() {
    introActive = true;
    introDone = blockActive = blockDone = articleActive = false;
}

void RSS_Mode::beginArticle() {
    blockActive = true;
    blockDone = false;
}

void RSS_Mode::step() {
    statusText = timeText();
    view = FrameView{};
    if (feedsLoading && !finishLoading()) return;  // the layer shows "loading..."
    if (!anyLoaded) {
        view.notice = true;
        countDownNotice(noticeFrames, switchRequested);
        return;
    }
    view.feeds = true;
    const float fullAlpha = helpShown ? 0.35f : 0.95f;
    float step = frameStep();
    applyCommand();

    if (introDone) {
        introPose = kIntroStart;
        blockActive = true;
        introActive = false;
    } else if (introActive) {
        stepIntro(step, fullAlpha);
    }

    if (drawbg && !introActive) stepPanel(step);
    else panelPose.alpha = 0;

    if (blockDone) {
        blockPose = kBlockStart;
        blockActive = false;
        articleActive = true;
    } else if (blockActive) {
        stepBlock(step, fullAlpha);
    }

    if (commandPending) step *= 24;

    if (articleDone) {
        articlePose = kArticleStart;
        articleActive = false;
        articleDone = false;
        panelPose.alpha = 0;
    } else if (articleActive) {
        stepArticle(step, fullAlpha);
    }
}

bool RSS_Mode::draw() {
    if (!view.feeds && !view.notice) return true;
    glLoadIdentity();
    glScalef(1, 1, 1);
    if (view.notice) {
        drawNotice("No Articles found, switching to Default Mode");
        return true;
    }
    drawBackdrop();
    glLoadIdentity();
    if (view.block) drawBlock();
    glLoadIdentity();
    if (view.article) drawArticleText(view.articlePose.angle, view.articleAlpha);
    return true;
}

void RSS_Mode::stepIntro(float& step, float fullAlpha) {
    if (commandPending) skipBlock = true;
    step *= 2;
    const CardFrame card = approachCard(introPose.z, step, fullAlpha);
    if (card.done) introDone = true;
    view.intro = true;
    view.introPose = introPose;
    view.introAlpha = card.alpha;
    view.date = dateText();
}

void RSS_Mode::drawIntro() const {
    const float s = theLayer().curFontScale;
    const Fit fit = fitLines({measureLine(sourceName, LineAlign::Centre, s * 1.5f, true),
                              measureLine(view.date, LineAlign::Centre, s, true)},
                             {viewTanHalfWidth(), kIntroNearest, 0, 0, false});
    glTranslatef(view.introPose.x, view.introPose.y, view.introPose.z);
    glColor4f(1, 1, 1, view.introAlpha);
    glPushMatrix();
    glTranslatef(0, 1, 0);
    drawLine(sourceName, LineAlign::Centre, s * 1.5f, 1, fit.scales[0]);
    glPopMatrix();
    glPushMatrix();
    drawLine(view.date, LineAlign::Centre, s, s, fit.scales[1]);
    glPopMatrix();
}

void RSS_Mode::drawLines() const {
    const auto n = static_cast<int>(backgroundLines.size());
    const LineAlign align = startOf(descriptionRightToLeft);
    for (int i = 0; i < n; ++i) {
        glPushMatrix();
        glTranslatef(0, static_cast<float>(n - 2 * i), 0);
        drawLine(backgroundLines[static_cast<std::size_t>(i)], align, 1, 1, 1);
        glPopMatrix();
    }
}

void RSS_Mode::stepPanel(float step) {
    if (panelPose.alpha < kPanelAlpha) panelPose.alpha += step * 0.02f;
    view.panel = true;
    view.panelPose = panelPose;
    if (panelPose.alpha >= kPanelAlpha) view.panelKey = panelKey();
}

// Everything the background and the standing panel are drawn from, but the
// viewport, which the still frame checks itself.
std::string RSS_Mode::panelKey() const {
    char alpha[32];
    std::snprintf(alpha, sizeof alpha, "%a", static_cast<double>(panelPose.alpha));
    return std::to_string(linesShown) + ' ' + alpha + ' ' + std::to_string(rgbidx) + ' ' +
           std::to_string(background.textureId) + ' ' + std::to_string(theLayer().curFontScale) + ' ' +
           (descriptionRightToLeft ? "rtl" : "ltr");
}

// The background picture, then the source's introduction or the panel. The
// panel's glyphs are the costliest part of a frame and stand still for most
// of an article: that part of the frame is kept once and drawn from the copy.
void RSS_Mode::drawBackdrop() {
    const int viewport = theLayer().drawnView();
    const std::string& key = view.panelKey;
    if (!key.empty() && panelFrame.holds(key, viewport)) {
        panelFrame.draw(viewport);
        // The texture and corner drawing the background leaves behind.
        glBindTexture(GL_TEXTURE_2D, background.textureId);
        glTexCoord2f(0, 1);
        return;
    }
    drawBackgroundList(backgroundList);
    if (view.intro) drawIntro();
    if (view.panel) drawPanel();
    if (!key.empty()) panelFrame.keep(key, viewport);
}

void RSS_Mode::drawPanel() const {
    const TextPose& pose = view.panelPose;
    const float s = theLayer().curFontScale;
    glColor4f(1, 1, 1, pose.alpha);
    glTranslatef(pose.x, 0, pose.z);
    glRotatef(-pose.angle, 0, 1, 0);
    glScalef(s, s, s);
    drawLines();
    glTranslatef(-1, 0, 0);
    glRotatef(180, 0, 1, 0);
    drawLines();
}

void RSS_Mode::stepBlock(float step, float fullAlpha) {
    if (commandPending) {
        skipArticle = true;
        if (skipBlock) {
            skipBlock = false;
            blockPose.z = -100;
            blockPose.angle = 720;
        }
    }
    float alpha = fullAlpha;
    if (blockPose.z > -25) {
        float d = turnDistance(blockPose.angle);
        if (d < 55) blockPose.z -= step * blockSink(d);
        blockPose.z -= step * 0.04f;
        if (d < 60) alpha = (1 - (60 - d) / 60) * fullAlpha;
        blockPose.angle = (1 - (blockPose.z + 25) * 0.1f) * 360 + 295;
        blockPose.y -= step * 0.005f;
    } else {
        articlePose.y = blockPose.y;
        alpha = 0;
        blockDone = true;
    }
    view.block = true;
    view.blockPose = blockPose;
    view.blockAlpha = alpha;
}

void RSS_Mode::drawBlock() const {
    const TextPose& pose = view.blockPose;
    glTranslatef(pose.x, pose.y, pose.z);
    glRotatef(-pose.angle, 0, 1, 0);
    glColor4f(1, 1, 1, view.blockAlpha);
    drawLines();
}

void RSS_Mode::stepArticle(float step, float fullAlpha) {
    float alpha = fullAlpha;
    if (skipArticle) {
        skipArticle = false;
        articlePose.angle = 720;
    } else if (commandPending) {
        if (articlePose.alpha > 0.01f) {
            articlePose.alpha -= step * 0.002f;
            alpha = articlePose.alpha;
        } else if (articlePose.alpha == -1) {
            articlePose.alpha = fullAlpha;
        } else {
            alpha = 0;
        }
    } else {
        float d = turnDistance(articlePose.angle);
        if (d < 60) alpha = (1 - (60 - d) / 60) * fullAlpha;
    }
    if (articlePose.angle >= 655) {
        articleDone = true;
        alpha = 0;
        finishArticle();
    } else {
        float rate = articleTurn(articlePose.angle);
        articlePose.angle += step * rate;
        if (rate == 12) articlePose.y -= step * 0.00625f;
    }
    view.article = true;
    view.articlePose = articlePose;
    view.articleAlpha = alpha;
}

namespace {
// A line of the article: its text, height, size (scene units to the em, and
// along z) and how it stands at the article's point.
struct ArticleLine {
    std::string text;
    float y, size, depthScale;
    LineAlign align;
    bool more = false;  // the description goes on: kMoreAfter (or kMoreBefore) follows, smaller
};

// The scale of the marks that say the description goes on, within the line's.
float moreScale(float s) { return s * 0.8f; }

// The measure of a line and, for the last one cut short, of its marks.
FitLine measureArticleLine(const ArticleLine& line, float s) {
    FitLine fit = measureLine(line.text, line.align, line.size);
    fit.y = line.y;
    if (!line.more) return fit;
    const float start = penStart(line.text, line.align), t = moreScale(s);
    const bool after = line.align != LineAlign::Mirrored;
    const std::string marks = after ? kMoreAfter : kMoreBefore;
    const TextExtent e = measureText(marks);
    // In the line's em units: after its end, or ending a quarter em of the marks before its start.
    const float origin = after ? start + measureText(line.text).advance - 0.25f * t : start + t * (0.25f - e.advance);
    fit.left = std::min(fit.left, line.size * (origin + t * e.inkLeft));
    fit.right = std::max(fit.right, line.size * (origin + t * e.inkRight));
    return fit;
}
}  // namespace

// As in the default mode, texturing stays on: the text takes its tint from
// the background picture's texel at the quad's last texture coordinate.
void RSS_Mode::drawArticleText(float angle, float alpha) const {
    const float s = theLayer().curFontScale;
    const float x = view.articlePose.x, z = view.articlePose.z, top = view.articlePose.y;
    const std::string& title = item.count(ItemField::Title) ? item.at(ItemField::Title) : std::string();
    const std::string& text = item.count(ItemField::Description) ? item.at(ItemField::Description) : std::string();

    std::vector<ArticleLine> lines;
    if (!title.empty()) lines.push_back({title, top + 1, s, s, startOf(titleRightToLeft)});
    float lineY = top;
    if (!text.empty()) {
        bool more = false;
        for (const std::string& line : articleLines(text, top, more)) {
            lines.push_back({line, lineY, s * 0.8f, 1, startOf(descriptionRightToLeft)});
            lineY -= 1;
        }
        if (more) lines.back().more = true;
        lines.push_back({kPrompt, lineY - 1, s, s, LineAlign::Start});
    }
    if (lines.empty()) return;

    // Placed for the whole turn as it must stand while it is read.
    std::vector<FitLine> measured;
    for (const ArticleLine& line : lines) measured.push_back(measureArticleLine(line, s));
    if (!title.empty()) measured.front().alone = true;
    const Fit fit = fitLines(measured, {viewTanHalfWidth(), -z, kReadFrom, kReadTo, true});

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ArticleLine& line = lines[i];
        glLoadIdentity();
        glTranslatef(x + fit.shift, line.y, z);
        glRotatef(-angle, 0, 1, 0);
        glColor4f(1, 1, 1, alpha);
        drawLine(line.text, line.align, line.size, line.depthScale, fit.scales[i]);
        if (!line.more) continue;
        // Continues the last line where it ended (began, right to left), smaller.
        if (line.align == LineAlign::Mirrored) {
            glTranslatef(-measureText(line.text).advance, 0, 0);
            glScalef(moreScale(s), moreScale(s), 1);
            glTranslatef(0.5f - measureText(kMoreBefore).advance, 0, 0);
            drawTextLeft(kMoreBefore);
        } else {
            glScalef(moreScale(s), moreScale(s), 1);
            drawTextLeft(kMoreAfter);
        }
    }
}
