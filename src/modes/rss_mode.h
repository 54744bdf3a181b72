// rss_mode.h: the RSS mode. The articles of the feeds in the feed list,
// source after source and article after article, each presented by the
// animated article view; the arrows step between articles and sources, Enter
// opens the article's web link. With no feed loaded it shows a notice and
// asks for the default mode.
//
// Navigation is asked for by keys (or by the end of an article's turn) and
// carried out at the start of the next frame; a key makes the view hurry the
// current article away first.
#pragma once

#include "content/feed_batch.h"
#include "content/feed_list.h"
#include "content/feed_store.h"
#include "layer/nimbra_mode.h"
#include "modes/screen_fit.h"
#include "modes/still_frame.h"
#include "pictures/picture_loader.h"

#include <array>
#include <string>
#include <vector>

enum class NavCommand : std::int32_t {
    NoCommand = 0,
    ToPreviousSource = 1,
    ToNextSource = 2,
    SourceShown = 3,
    ToPreviousArticle = 4,
    ToNextArticle = 5,
    ArticleShown = 6,
};

struct TextPose {
    float x = 0, y = 0, z = 0, angle = 0, alpha = 0;
};

class RSS_Mode : public Nimbra_Mode {
public:
    static constexpr std::int32_t kStoreKey = store_key::kArticles;

    RSS_Mode();
    bool start() override;
    bool stop() override;
    void step() override;
    bool draw() override;
    bool drawStatus() override;
    bool drawHint() override;
    bool drawHelp() override;
    std::string name() override { return "RSS_Mode"; }
    bool handleKeys() override;
    bool loading() override { return feedsLoading; }

    // Collects the feeds' answers; once all are in, adds them to the store in
    // the feed list's order and returns true.
    bool finishLoading();
    void selectItem(bool forward);
    void applyCommand();
    void finishArticle();
    void recordBackground();
    void changeBackgroundColor();
    void beginSourceIntro();
    void beginArticle();

    std::vector<FeedEntry> feedList;
    FeedItem item;
    bool articleAvailable = false;
    std::string sourceName;
    PictureTexture background;
    GLuint backgroundList = 0;
    std::int32_t rgbidx = 0;  // the background's palette entry (F8 steps it)
    bool anyLoaded = false;
    FeedBatch feeds;
    bool feedsLoading = false;
    bool switchRequested = false;
    std::int32_t noticeFrames = 100;
    NavCommand command = NavCommand::NoCommand;
    NavCommand pendingCommand = NavCommand::ArticleShown;
    bool commandPending = false;

    // The article view.
    bool skipArticle = false;
    bool skipBlock = false;
    TextPose introPose{0, 0, -35, 0, 0};
    TextPose articlePose{0, 0, -25, 295, -1};
    TextPose blockPose{0, 2, -15, 295, 0};
    TextPose panelPose{-12, 0, -50, -20, 0};
    bool introActive = false, articleActive = false, blockActive = false;
    bool introDone = false, articleDone = false, blockDone = false;

    // F6's switch (saved): the text panel of the article's lines beside it.
    // Never the background picture, which is always drawn.
    bool drawbg = false;
    std::vector<std::string> backgroundLines;
    std::uint64_t linesShown = 0;  // counts the items whose lines were taken
    // The background with the panel over it, once the panel stands still: its
    // glyphs are drawn once an article, not every frame.
    StillFrame panelFrame;
    // The shown item's paragraphs read right to left: their lines are placed
    // as the mirror image of left-to-right ones (the block's and the panel's too).
    bool titleRightToLeft = false, descriptionRightToLeft = false;
    std::string statusText;
    std::int32_t articleNumber = 0;
    std::int32_t articleCount = 0;

    // What the frame last stepped shows: which parts, where and how opaque.
    struct FrameView {
        bool feeds = false;  // false: nothing (loading) or the notice
        bool notice = false;
        bool intro = false, panel = false, block = false, article = false;
        float introAlpha = 0, blockAlpha = 0, articleAlpha = 0;
        TextPose introPose, panelPose, blockPose, articlePose;
        std::string date;
        std::string panelKey;  // empty: the background and panel are drawn, not kept
    };
    FrameView view;

private:
    void stepIntro(float& step, float fullAlpha);
    void stepPanel(float step);
    void stepBlock(float step, float fullAlpha);
    void stepArticle(float step, float fullAlpha);
    void drawIntro() const;
    void drawBackdrop();
    std::string panelKey() const;
    void drawPanel() const;
    void drawBlock() const;
    void drawLines() const;
    void drawArticleText(float angle, float alpha) const;
    const std::array<float, 3>& colour() const;
};
