// The RSS mode's article view: where each part stands frame by frame, and
// how it is drawn. Every motion is per frame, scaled by 100 / the
// display's refresh rate, so the timing on screen holds at any rate.
#include "modes/rss_article_view.h"

#include "modes/line_placing.h"
#include "modes/mode_drawing.h"
#include "modes/text_lines.h"
#include "modes/view_motion.h"
#include "modes/view_width.h"

#include "text/outline_font.h"
#include "text/text_direction.h"

#include <cmath>
#include <cstdio>

namespace {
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

void RssArticleView::showItem(const FeedItem& item) {
    auto field = [&item](ItemField f) {
        auto it = item.find(f);
        return it == item.end() ? std::string() : it->second;
    };
    title = field(ItemField::Title);
    description = field(ItemField::Description);
    backgroundLines = ::backgroundLines(description);
    ++linesShown;
    titleRightToLeft = readsRightToLeft(title);
    descriptionRightToLeft = readsRightToLeft(description);
}

void RssArticleView::beginSourceIntro(const std::string& name) {
    sourceName = name;
    motion_.introActive = true;
    motion_.introDone = motion_.blockActive = motion_.blockDone = motion_.articleActive = false;
}

void RssArticleView::beginArticle() {
    motion_.blockActive = true;
    motion_.blockDone = false;
}

void RssArticleView::prepare() { panelFrame.prepare(); }

void RssArticleView::release() { panelFrame.release(); }

ViewEvent RssArticleView::step(const ArticleStep& in) {
    frame_ = Frame{};
    ViewEvent event = ViewEvent::Nothing;
    float step = in.step;

    if (motion_.introDone) {
        motion_.introPose = kIntroStart;
        motion_.blockActive = true;
        motion_.introActive = false;
    } else if (motion_.introActive) {
        stepIntro(step, in);
        if (motion_.introDone) event = ViewEvent::IntroDone;
    }

    if (in.panel && !motion_.introActive) stepPanel(step, in.scene);
    else motion_.panelPose.alpha = 0;

    if (motion_.blockDone) {
        motion_.blockPose = kBlockStart;
        motion_.blockActive = false;
        motion_.articleActive = true;
    } else if (motion_.blockActive) {
        stepBlock(step, in);
        if (motion_.blockDone) event = ViewEvent::BlockDone;
    }

    if (in.hurry) step *= 24;

    if (motion_.articleDone) {
        motion_.articlePose = kArticleStart;
        motion_.articleActive = false;
        motion_.articleDone = false;
        motion_.panelPose.alpha = 0;
    } else if (motion_.articleActive) {
        if (stepArticle(step, in) == ViewEvent::ArticleDone) event = ViewEvent::ArticleDone;
    }
    return event;
}

void RssArticleView::draw(const ArticleScene& scene) {
    drawBackdrop(scene);
    glLoadIdentity();
    if (frame_.block) drawBlock();
    glLoadIdentity();
    if (frame_.article) drawArticleText(scene.fontScale);
}

void RssArticleView::stepIntro(float& step, const ArticleStep& in) {
    if (in.hurry) motion_.skipBlock = true;
    step *= 2;
    const CardFrame card = approachCard(motion_.introPose.z, step, in.fullAlpha);
    if (card.done) motion_.introDone = true;
    frame_.intro = true;
    frame_.introPose = motion_.introPose;
    frame_.introAlpha = card.alpha;
    frame_.date = in.date;
}

void RssArticleView::drawIntro(float fontScale) const {
    const float s = fontScale;
    const Fit fit = fitLines({measureLine(sourceName, LineAlign::Centre, s * 1.5f, true),
                              measureLine(frame_.date, LineAlign::Centre, s, true)},
                             {viewTanHalfWidth(), kIntroNearest, 0, 0, false});
    glTranslatef(frame_.introPose.x, frame_.introPose.y, frame_.introPose.z);
    glColor4f(1, 1, 1, frame_.introAlpha);
    glPushMatrix();
    glTranslatef(0, 1, 0);
    drawLine(sourceName, LineAlign::Centre, s * 1.5f, 1, fit.scales[0]);
    glPopMatrix();
    glPushMatrix();
    drawLine(frame_.date, LineAlign::Centre, s, s, fit.scales[1]);
    glPopMatrix();
}

void RssArticleView::drawLines() const {
    const auto n = static_cast<int>(backgroundLines.size());
    const LineAlign align = startOf(descriptionRightToLeft);
    for (int i = 0; i < n; ++i) {
        glPushMatrix();
        glTranslatef(0, static_cast<float>(n - 2 * i), 0);
        drawLine(backgroundLines[static_cast<std::size_t>(i)], align, 1, 1, 1);
        glPopMatrix();
    }
}

void RssArticleView::stepPanel(float step, const ArticleScene& scene) {
    if (motion_.panelPose.alpha < kPanelAlpha) motion_.panelPose.alpha += step * 0.02f;
    frame_.panel = true;
    frame_.panelPose = motion_.panelPose;
    if (motion_.panelPose.alpha >= kPanelAlpha) frame_.panelKey = panelKey(scene);
}

// Everything the background and the standing panel are drawn from, but the
// viewport, which the still frame checks itself.
std::string RssArticleView::panelKey(const ArticleScene& scene) const {
    char alpha[32];
    std::snprintf(alpha, sizeof alpha, "%a", static_cast<double>(motion_.panelPose.alpha));
    return std::to_string(linesShown) + ' ' + alpha + ' ' + std::to_string(scene.colourIndex) + ' ' +
           std::to_string(scene.backgroundTexture) + ' ' + std::to_string(scene.fontScale) + ' ' +
           (descriptionRightToLeft ? "rtl" : "ltr");
}

// The background picture, then the source's introduction or the panel. The
// panel's glyphs are the costliest part of a frame and stand still for most
// of an article: that part of the frame is kept once and drawn from the copy.
void RssArticleView::drawBackdrop(const ArticleScene& scene) {
    const int viewport = scene.viewport;
    const std::string& key = frame_.panelKey;
    if (!key.empty() && panelFrame.holds(key, viewport)) {
        panelFrame.draw(viewport);
        // The texture and corner drawing the background leaves behind.
        glBindTexture(GL_TEXTURE_2D, scene.backgroundTexture);
        glTexCoord2f(0, 1);
        return;
    }
    drawBackgroundList(scene.backgroundList);
    if (frame_.intro) drawIntro(scene.fontScale);
    if (frame_.panel) drawPanel(scene.fontScale);
    if (!key.empty()) panelFrame.keep(key, viewport);
}

void RssArticleView::drawPanel(float fontScale) const {
    const TextPose& pose = frame_.panelPose;
    const float s = fontScale;
    glColor4f(1, 1, 1, pose.alpha);
    glTranslatef(pose.x, 0, pose.z);
    glRotatef(-pose.angle, 0, 1, 0);
    glScalef(s, s, s);
    drawLines();
    glTranslatef(-1, 0, 0);
    glRotatef(180, 0, 1, 0);
    drawLines();
}

void RssArticleView::stepBlock(float step, const ArticleStep& in) {
    const float fullAlpha = in.fullAlpha;
    if (in.hurry) {
        motion_.skipArticle = true;
        if (motion_.skipBlock) {
            motion_.skipBlock = false;
            motion_.blockPose.z = -100;
            motion_.blockPose.angle = 720;
        }
    }
    float alpha = fullAlpha;
    if (motion_.blockPose.z > -25) {
        float d = turnDistance(motion_.blockPose.angle);
        if (d < 55) motion_.blockPose.z -= step * blockSink(d);
        motion_.blockPose.z -= step * 0.04f;
        if (d < 60) alpha = (1 - (60 - d) / 60) * fullAlpha;
        motion_.blockPose.angle = (1 - (motion_.blockPose.z + 25) * 0.1f) * 360 + 295;
        motion_.blockPose.y -= step * 0.005f;
    } else {
        motion_.articlePose.y = motion_.blockPose.y;
        alpha = 0;
        motion_.blockDone = true;
    }
    frame_.block = true;
    frame_.blockPose = motion_.blockPose;
    frame_.blockAlpha = alpha;
}

void RssArticleView::drawBlock() const {
    const TextPose& pose = frame_.blockPose;
    glTranslatef(pose.x, pose.y, pose.z);
    glRotatef(-pose.angle, 0, 1, 0);
    glColor4f(1, 1, 1, frame_.blockAlpha);
    drawLines();
}

ViewEvent RssArticleView::stepArticle(float step, const ArticleStep& in) {
    const float fullAlpha = in.fullAlpha;
    ViewEvent event = ViewEvent::Nothing;
    float alpha = fullAlpha;
    if (motion_.skipArticle) {
        motion_.skipArticle = false;
        motion_.articlePose.angle = 720;
    } else if (in.hurry) {
        if (motion_.articlePose.alpha > 0.01f) {
            motion_.articlePose.alpha -= step * 0.002f;
            alpha = motion_.articlePose.alpha;
        } else if (motion_.articlePose.alpha == -1) {
            motion_.articlePose.alpha = fullAlpha;
        } else {
            alpha = 0;
        }
    } else {
        float d = turnDistance(motion_.articlePose.angle);
        if (d < 60) alpha = (1 - (60 - d) / 60) * fullAlpha;
    }
    if (motion_.articlePose.angle >= 655) {
        motion_.articleDone = true;
        alpha = 0;
        event = ViewEvent::ArticleDone;
    } else {
        float rate = articleTurn(motion_.articlePose.angle);
        motion_.articlePose.angle += step * rate;
        if (rate == 12) motion_.articlePose.y -= step * 0.00625f;
    }
    frame_.article = true;
    frame_.articlePose = motion_.articlePose;
    frame_.articleAlpha = alpha;
    return event;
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
void RssArticleView::drawArticleText(float fontScale) const {
    const float s = fontScale, angle = frame_.articlePose.angle, alpha = frame_.articleAlpha;
    const float x = frame_.articlePose.x, z = frame_.articlePose.z, top = frame_.articlePose.y;
    const std::string& text = description;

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
        // The prompt stands as the lines above it do: mirrored under a right-to-left description.
        lines.push_back({kPrompt, lineY - 1, s, s, startOf(descriptionRightToLeft)});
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
