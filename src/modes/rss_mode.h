// rss_mode.h: the RSS mode. The articles of the feeds in the feed list,
// source after source and article after article, each presented by the
// animated article view (rss_article_view.h); the arrows step between
// articles and sources, Enter opens the article's web link. With no feed
// loaded it shows a notice and asks for the default mode.
//
// Navigation is asked for by keys (or by the end of an article's turn) and
// carried out at the start of the next frame; a key makes the view hurry the
// current article away first.
#pragma once

#include "content/feed_batch.h"
#include "content/feed_list.h"
#include "content/feed_store.h"
#include "layer/nimbra_mode.h"
#include "modes/link_code.h"
#include "modes/rss_article_view.h"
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

class RSS_Mode : public Nimbra_Mode {
public:
    explicit RSS_Mode(GLLayer& show);
    ~RSS_Mode() override;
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
    std::string shownItem() const override;

    // Collects the feeds' answers; once all are in, adds them to the store in
    // the feed list's order and returns true.
    bool finishLoading();
    void selectItem(bool forward);
    void applyCommand();
    void finishArticle();
    void recordBackground();
    void changeBackgroundColor();

    // This mode's sources and their articles: each show keeps its own places in them.
    FeedStore store;
    std::vector<FeedEntry> feedList;
    FeedItem item;
    bool articleAvailable = false;
    LinkCode linkCode;  // Q: the article's link as a QR code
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

    // F6's switch (saved): the text panel of the article's lines beside it.
    // Never the background picture, which is always drawn.
    bool drawbg = false;
    std::string statusText;
    std::int32_t articleNumber = 0;
    std::int32_t articleCount = 0;

    // What the frame last stepped shows: nothing (loading), the notice, or the feeds.
    struct Shown {
        bool feeds = false;
        bool notice = false;
    };
    Shown shown;
    // Told what to show; reports back when an article's turn is over.
    RssArticleView articleView;

private:
    ArticleScene scene() const;
    const std::array<float, 3>& colour() const;
};
