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
#include "modes/mode_background.h"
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
    void start() override;
    void stop() override;
    void step() override;
    void draw() override;
    void drawStatus() override;
    void drawHint() override;
    void drawHelp() override;
    std::string name() override { return "RSS_Mode"; }
    void handleKeys() override;
    bool loading() override { return feedsLoading; }
    std::string shownItem() const override;

    // Collects the feeds' answers; once all are in, adds them to the store in
    // the feed list's order and returns true.
    bool finishLoading();
    // The next article of the current source (the previous one when not
    // `forward`), past those another show has on screen.
    void selectItem(bool forward);

    // What the show is at.
    bool anyLoaded() const { return anyLoaded_; }
    const FeedStore& sources() const { return store; }
    const std::string& sourceName() const { return sourceName_; }
    bool articleAvailable() const { return articleAvailable_; }  // an article has been chosen
    // A field of the article chosen last; empty where it has none.
    std::string article(ItemField field) const;
    std::int32_t articleNumber() const { return articleNumber_; }
    std::int32_t articleCount() const { return articleCount_; }
    NavCommand command() const { return command_; }
    bool commandPending() const { return commandPending_; }  // a key asked for a step the view hurries to
    std::int32_t noticeFrames() const { return noticeFrames_; }
    std::int32_t colourIndex() const { return background.index(); }
    bool panelShown() const { return drawbg; }
    RssArticleView& articleView() { return articleView_; }
    const RssArticleView& articleView() const { return articleView_; }

    // For tests and benchmarks: the mode of these feeds instead of the feed
    // list's (none: nothing is fetched); `sources` shown as if the feeds had
    // loaded them; the panel on or off, not saved.
    explicit RSS_Mode(GLLayer& show, std::vector<FeedEntry> feeds);
    void showSources(FeedStore sources);
    void showPanel(bool shown) { drawbg = shown; }

private:
    void applyCommand();
    void finishArticle();
    void changeBackgroundColor();
    ArticleScene scene() const;
    const std::array<float, 3>& colour() const;

    // This mode's sources and their articles: each show keeps its own places in them.
    FeedStore store;
    std::vector<FeedEntry> feedList;
    FeedItem item;
    bool articleAvailable_ = false;
    LinkCode linkCode;  // Q: the article's link as a QR code
    std::string sourceName_;
    ModeBackground background;
    bool anyLoaded_ = false;
    FeedBatch feeds;
    bool feedsLoading = false;
    bool switchRequested = false;
    std::int32_t noticeFrames_ = 100;
    NavCommand command_ = NavCommand::NoCommand;
    NavCommand pendingCommand = NavCommand::ArticleShown;
    bool commandPending_ = false;

    // F6's switch (saved): the text panel of the article's lines beside it.
    // Never the background picture, which is always drawn.
    bool drawbg = false;
    std::string statusText;
    std::int32_t articleNumber_ = 0;
    std::int32_t articleCount_ = 0;

    // What the frame last stepped shows: nothing (loading), the notice, or the feeds.
    struct Shown {
        bool feeds = false;
        bool notice = false;
    };
    Shown shown;
    // Told what to show; reports back when an article's turn is over.
    RssArticleView articleView_;
};
