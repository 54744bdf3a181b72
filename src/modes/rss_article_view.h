// rss_article_view.h: the RSS mode's article view: the source introduction,
// the block of short lines turning away, the article turning in to be read
// and spinning off, and the faint background panel. The mode tells it which
// item and source to show and when to begin; each step reports back what
// ended. It knows nothing of feeds, keys or navigation: what it needs of the
// mode's frame comes in as arguments.
#pragma once

#include "content/feed_store.h"
#include "modes/still_frame.h"

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

struct TextPose {
    float x = 0, y = 0, z = 0, angle = 0, alpha = 0;
};

// Where each part begins its turn.
inline constexpr TextPose kIntroStart{0, 0, -35, 0, 0};
inline constexpr TextPose kArticleStart{0, 0, -25, 295, -1};
inline constexpr TextPose kBlockStart{0, 2, -15, 295, 0};

// What the view draws over and at: the mode's background and the layer's
// font scale and viewport. The background and scale are also the kept
// panel's key.
struct ArticleScene {
    GLuint backgroundTexture = 0;
    GLuint backgroundList = 0;
    std::int32_t colourIndex = 0;  // the background's palette entry
    float fontScale = 1;
    int viewport = 0;
};

// The motion of one frame.
struct ArticleStep {
    float step = 0;       // the frame's share of motion (see view_motion.h)
    float fullAlpha = 0;  // the text at its most opaque (fainter under the help)
    bool hurry = false;   // a key asked for another article: the shown one goes quickly
    bool panel = false;   // the panel of the article's lines stands beside it
    ArticleScene scene;   // as it is when the step is taken
    std::string date;     // today's, under the source's name
};

// What a step ended: the last part of the view to finish in it.
enum class ViewEvent { Nothing, IntroDone, BlockDone, ArticleDone };

class RssArticleView {
public:
    // The item the block, panel and article are made of.
    void showItem(const FeedItem& item);
    // A source's first item: its name and today's date approach first.
    void beginSourceIntro(const std::string& name);
    // Another item of the source: its block turns away, then the article turns in.
    void beginArticle();
    ViewEvent step(const ArticleStep& in);
    void draw(const ArticleScene& scene);
    // The kept panel's texture, made with the context and gone with it.
    void prepare();
    void release();

    // What moves from frame to frame: where each part stands, which are under
    // way or just ended, and what a key asked to skip.
    struct Motion {
        TextPose introPose = kIntroStart;
        TextPose articlePose = kArticleStart;
        TextPose blockPose = kBlockStart;
        TextPose panelPose{-12, 0, -50, -20, 0};
        bool introActive = false, articleActive = false, blockActive = false;
        bool introDone = false, articleDone = false, blockDone = false;
        // A key came during the introduction (the block is skipped) or the
        // block (the article is).
        bool skipArticle = false, skipBlock = false;
    };
    const Motion& motion() const { return motion_; }

    // What the frame last stepped shows: which parts, where and how opaque.
    struct Frame {
        bool intro = false, panel = false, block = false, article = false;
        float introAlpha = 0, blockAlpha = 0, articleAlpha = 0;
        TextPose introPose, panelPose, blockPose, articlePose;
        std::string date;
        std::string panelKey;  // empty: the background and panel are drawn, not kept
    };
    const Frame& frame() const { return frame_; }

    // The block's and the panel's lines, of the item shown.
    const std::vector<std::string>& lines() const { return backgroundLines; }
    // The background with the standing panel over it, as kept.
    StillFrame& panelCopy() { return panelFrame; }

    // For benchmarks: the parts stand and are under way as `motion` says,
    // also in ways the turn never puts them together; the next step moves
    // them on from there.
    void placeParts(const Motion& motion) { motion_ = motion; }

private:
    void stepIntro(float& step, const ArticleStep& in);
    void stepPanel(float step, const ArticleScene& scene);
    void stepBlock(float step, const ArticleStep& in);
    ViewEvent stepArticle(float step, const ArticleStep& in);
    void drawIntro(float fontScale) const;
    void drawBackdrop(const ArticleScene& scene);
    std::string panelKey(const ArticleScene& scene) const;
    void drawPanel(float fontScale) const;
    void drawBlock() const;
    void drawLines() const;
    void drawArticleText(float fontScale) const;

    Motion motion_;
    std::string sourceName;
    std::string title, description;
    std::vector<std::string> backgroundLines;
    std::uint64_t linesShown = 0;  // counts the items whose lines were taken
    // The background with the panel over it, once the panel stands still: its
    // glyphs are drawn once an article, not every frame.
    StillFrame panelFrame;
    // The shown item's paragraphs read right to left: their lines are placed
    // as the mirror image of left-to-right ones (the block's and the panel's too).
    bool titleRightToLeft = false, descriptionRightToLeft = false;
    Frame frame_;
};
