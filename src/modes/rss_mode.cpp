// The RSS mode's sources and navigation, keys, status line, hint, help and
// the notice shown when nothing loaded. What the articles look like is the
// article view's (rss_article_view.cpp).
#include "modes/rss_mode.h"

#include "content/feed_parse.h"
#include "core/key_table.h"
#include "core/setting_names.h"
#include "core/settings_store.h"
#include "io/open_url.h"
#include "io/web_address.h"
#include "layer/gl_layer.h"
#include "modes/home_page.h"
#include "modes/mode_drawing.h"
#include "modes/view_motion.h"
#include "text/clock_text.h"

namespace {
std::string fieldOf(const FeedItem& item, ItemField field) {
    auto it = item.find(field);
    return it == item.end() ? std::string() : it->second;
}

// What names an article among the shows' items: its source and link (its
// title where it has none).
std::string articleName(const std::string& source, const FeedItem& item) {
    // The source is part of the name, so one link carried by two sources counts as two articles.
    // An item with neither link nor title is named by its source alone.
    const std::string link = fieldOf(item, ItemField::Link);
    return "article " + source + '\n' + (link.empty() ? fieldOf(item, ItemField::Title) : link);
}
}  // namespace

RSS_Mode::RSS_Mode(GLLayer& show) : RSS_Mode(show, readFeedEntries()) {}

RSS_Mode::RSS_Mode(GLLayer& show, std::vector<FeedEntry> feeds)
    : Nimbra_Mode(show), feedList(std::move(feeds)), background(setting::kRssColour, 0) {
    // Starting from 0 leaves the panel off unless the setting reads exactly 1.
    std::int32_t stored = 0;
    readSetting(setting::kRssPanel, stored);
    drawbg = stored == 1;
    layer.rememberMode(kRssModeType);
    statusText = timeText();
}

// Holds are kept under this mode's pointer, so they must go before the object does.
RSS_Mode::~RSS_Mode() { layer.shownItems->dropAll(this); }

// Follows the frame last stepped: empty while loading, "notice" when nothing loaded. This is not
// the name articles are held under; that one is built by articleName.
std::string RSS_Mode::shownItem() const {
    if (!shown.feeds || !articleAvailable_) return shown.notice ? "notice" : "";
    return "article " + fieldOf(item, ItemField::Title);
}

std::string RSS_Mode::article(ItemField field) const { return fieldOf(item, field); }

const std::array<float, 3>& RSS_Mode::colour() const { return background.tint(layer.palette); }

ArticleScene RSS_Mode::scene() const {
    return {background.texture(), background.list(), background.index(), layer.curFontScale, layer.drawnView()};
}

void RSS_Mode::start() {
    noticeFrames_ = 100;
    switchRequested = false;
    anyLoaded_ = false;
    store.ClearSources();
    // Every feed at once, in the background; draw() adds them once all have answered.
    std::vector<FeedRequest> requests;
    for (const FeedEntry& entry : feedList) requests.push_back({entry.name, entry.url, FeedKind::Articles});
    feeds.start(std::move(requests));
    feedsLoading = true;

    enableModeState();
    background.create(*layer.pictureLoader, layer.palette);
    articleView_.prepare();
}

// Returns false while answers are outstanding, and step() calls it again next frame. On success it
// queues the first source, which applyCommand opens within the same step().
bool RSS_Mode::finishLoading() {
    if (!feeds.poll()) return false;
    anyLoaded_ = feeds.addTo(store);
    if (anyLoaded_) command_ = NavCommand::ToNextSource;
    feeds.abandon();  // done with: frees the parsed items
    feedsLoading = false;
    return true;
}

// Drops any fetch under way and clears feedsLoading first; otherwise a later step() would still
// poll and add the fetched feeds to these sources.
void RSS_Mode::showSources(FeedStore sources) {
    feeds.abandon();
    feedsLoading = false;
    store = std::move(sources);
    anyLoaded_ = store.SourceCount() > 0;
    if (anyLoaded_) command_ = NavCommand::ToNextSource;
}

void RSS_Mode::changeBackgroundColor() { background.nextColour(layer.palette); }

void RSS_Mode::stop() {
    layer.shownItems->dropAll(this);
    feeds.abandon();
    feedsLoading = false;
    background.release(*layer.pictureLoader);
    articleView_.release();
}

// Moves at least once, then goes on while another show holds the item it lands on. The tries are
// bounded by the item count: with 3 items, the third move is accepted without asking, so a source
// whose articles are all held still shows one and the loop ends.
void RSS_Mode::selectItem(bool forward) {
    // Past an article another show has on screen, while the source has others.
    const std::string source = store.CurrentSource().name;
    const std::int32_t count = store.ItemCount();
    for (std::int32_t tries = 0;; ++tries) {
        forward ? store.NextItem() : store.PrevItem();
        if (tries + 1 >= count || !layer.shownItems->heldByAnother(this, articleName(source, store.CurrentItem())))
            break;
    }
    // This copy is what Enter, the link code and article() read until the next selection.
    item = store.CurrentItem();
    layer.shownItems->hold(this, 0, articleName(source, item));
    articleAvailable_ = true;
    articleView_.showItem(item);
}

// Runs every frame, but acts once per command: each branch replaces command_ with a "shown" value,
// which falls to the default branch on later frames. The item is selected before the view is told
// to begin, so the view already has its text when the turn starts.
void RSS_Mode::applyCommand() {
    switch (command_) {
    case NavCommand::ToNextSource:
    case NavCommand::ToPreviousSource:
        command_ == NavCommand::ToNextSource ? store.NextSource() : store.PrevSource();
        command_ = NavCommand::SourceShown;
        sourceName_ = store.CurrentSource().name;
        // Forward even when stepping back a source: the direction of the key chooses the source,
        // not the article within it.
        selectItem(true);
        articleView_.beginSourceIntro(sourceName_);
        articleNumber_ = 1;
        articleCount_ = store.ItemCount();
        break;
    case NavCommand::ToNextArticle:
    case NavCommand::ToPreviousArticle: {
        bool forward = command_ == NavCommand::ToNextArticle;
        command_ = NavCommand::ArticleShown;
        selectItem(forward);
        // Counts steps from the article the source opened with, which is 1. Items passed over
        // because another show holds them are not counted, so this is not a place in the feed.
        articleNumber_ += forward ? 1 : -1;
        articleView_.beginArticle();
        break;
    }
    default: break;
    }
}

// Chooses what follows the article that just ended: the key's request if there is one, otherwise
// the next article. The command is carried out by applyCommand at the next step().
void RSS_Mode::finishArticle() {
    layer.shownItems->drop(this, 0);  // off the screen now: another show may take it
    if (commandPending_) {
        command_ = pendingCommand;
        commandPending_ = false;
    } else {
        command_ = NavCommand::ToNextArticle;
    }
    // After article 5 of 5 the next article becomes the next source, whether a key asked for it or
    // the turn simply ended.
    if (command_ == NavCommand::ToNextArticle && articleNumber_ == articleCount_) command_ = NavCommand::ToNextSource;
    else if (command_ == NavCommand::ToPreviousArticle && articleNumber_ == 0) command_ = NavCommand::ToPreviousSource;
}

// Settles the whole frame before draw(), which reads `shown` and the view without advancing them.
// Clearing `shown` first makes a frame that returns early while loading draw nothing.
void RSS_Mode::step() {
    statusText = timeText();
    shown = Shown{};
    if (feedsLoading && !finishLoading()) return;  // the layer shows "loading..."
    if (!anyLoaded_) {
        shown.notice = true;
        countDownNotice(layer, noticeFrames_, switchRequested);
        return;
    }
    shown.feeds = true;
    const float fullAlpha = helpShown ? 0.35f : 0.95f;
    const float step = frameStep(layer.display);
    // Before the view's step, so that a newly chosen article starts moving in this frame.
    applyCommand();
    // A pending key is passed as the hurry flag on every frame until ArticleDone, when
    // finishArticle clears it.
    if (articleView_.step({step, fullAlpha, commandPending_, drawbg, scene(), dateText()}) == ViewEvent::ArticleDone)
        finishArticle();
}

void RSS_Mode::draw() {
    if (!shown.feeds && !shown.notice) return;
    glLoadIdentity();
    if (shown.notice) {
        drawNotice("No Articles found, switching to Default Mode", layer.curFontScale);
        return;
    }
    articleView_.draw(scene());
}

void RSS_Mode::handleKeys() {
    // Only notes the request; command_ stays as it is until the shown article has left. A second
    // arrow pressed meanwhile replaces the first: Right and then Up goes to the previous source.
    auto queue = [this](NavCommand step) {
        pendingCommand = step;
        commandPending_ = true;
    };
    // One chain, so at most one key is acted on per call. The link comes from a feed, so it is
    // opened only if it passes as a web address.
    if (layer.keys.consume(VK_RETURN_KEY)) {
        if (articleAvailable_ && io::isWebAddress(item[ItemField::Link])) io::openUrl(item[ItemField::Link]);
    } else if (layer.keys.consume(VK_LEFT_KEY)) {
        queue(NavCommand::ToPreviousArticle);
    } else if (layer.keys.consume(VK_RIGHT_KEY)) {
        queue(NavCommand::ToNextArticle);
    } else if (layer.keys.consume(VK_UP_KEY)) {
        queue(NavCommand::ToPreviousSource);
    } else if (layer.keys.consume(VK_DOWN_KEY)) {
        queue(NavCommand::ToNextSource);
    } else if (layer.keys.consume(VK_F8_KEY)) {
        changeBackgroundColor();
    } else if (layer.keys.consume(VK_F6_KEY)) {
        drawbg = !drawbg;
        // Saved at once, as the 0 or 1 the constructor reads back.
        writeSetting(setting::kRssPanel, drawbg ? 1 : 0);
    } else if (layer.keys.consume(VK_F4_KEY)) {
        io::openUrl(homePageUrl());
    } else if (layer.keys.consume('Q')) {
        linkCode.toggle();
    }
}

void RSS_Mode::drawStatus() {
    const float s = layer.curFontScale * 0.75f;
    drawCornerText(Corner::BottomLeft, statusText, s, s, colour(), 0.65f);
    // The code follows the article: the one Enter would open.
    linkCode.draw(articleAvailable_ ? item[ItemField::Link] : std::string());
}

void RSS_Mode::drawHint() {
    const float s = layer.curFontScale * 0.75f;
    drawCornerText(Corner::BottomRight, "f1", s, s, colour(), 0.65f);
}

void RSS_Mode::drawHelp() {
    if (!helpShown) return;
    drawHelpPanel(layer.curFontScale * 0.75f, colour(),
                  {"Left - Previous Message", "Right - Next Message", "Up - Previous Source", "Down - Next Source",
                   "F6 - Draw Background", "F8 - Change Background Color", "q - Code of the Link", "n - Default mode",
                   "f - ****** mode", "F4 - visit pelk's site"},
                  layer.manyShows);
}
