#include "modes/rss_article_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct Report {
    ViewEvent event;
    int frame;
};

// A source's first article from its introduction to the end of its turn, at
// 60 Hz; `hurryFrom` is the frame a key asks for another article (-1: never).
std::vector<Report> runSource(RssArticleView& view, int hurryFrom, bool panel) {
    view.showItem({{ItemField::Title, "A title"}, {ItemField::Description, "some words to show in the block"}});
    view.beginSourceIntro("Source");
    std::vector<Report> reports;
    for (int frame = 0; frame < 5000; ++frame) {
        const bool hurry = hurryFrom >= 0 && frame >= hurryFrom;
        const ViewEvent event = view.step({100.0f / 60, 0.95f, hurry, panel, {}, "1, January 2000"});
        if (view.frame().intro) {
            EXPECT_FALSE(view.frame().panel) << "the panel waits for the introduction, frame " << frame;
        }
        if (event == ViewEvent::Nothing) continue;
        reports.push_back({event, frame});
        if (event == ViewEvent::ArticleDone) break;
    }
    return reports;
}
}  // namespace

// Each part of the turn reports its end once, in order; a key hurries the
// block and the article away, however early in the turn it comes.
TEST(RssArticleView, ReportsTheEndOfEachPartOnceAndHurriesWhenAsked) {
    const struct {
        int hurryFrom;
        bool panel;
        std::vector<int> frames;  // of the introduction's, the block's and the article's ends
        int slack;
    } cases[] = {
        {-1, false, {166, 304, 1093}, 1},
        {-1, true, {166, 304, 1093}, 1},
        {10, false, {166, 167, 168}, 0},   // during the introduction: block and article skipped
        {250, true, {166, 304, 305}, 1},   // during the block: the article is skipped
        {700, false, {166, 304, 719}, 3},  // while it is read: it spins off fast
    };
    for (const auto& c : cases) {
        RssArticleView view;
        const std::vector<Report> reports = runSource(view, c.hurryFrom, c.panel);
        ASSERT_EQ(reports.size(), 3u) << c.hurryFrom;
        const ViewEvent order[] = {ViewEvent::IntroDone, ViewEvent::BlockDone, ViewEvent::ArticleDone};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(reports[i].event, order[i]) << c.hurryFrom << ' ' << i;
            EXPECT_NEAR(reports[i].frame, c.frames[i], c.slack) << c.hurryFrom << ' ' << i;
        }
        EXPECT_EQ(view.step({100.0f / 60, 0.95f, false, c.panel, {}, ""}), ViewEvent::Nothing) << "the end comes once";
        EXPECT_FALSE(view.motion().articleActive) << c.hurryFrom;
    }
}
