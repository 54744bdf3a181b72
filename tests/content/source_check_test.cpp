// The settings windows' Check: real fetches from a loopback server, real folders.
#include "content/source_check.h"

#include "content/feed_content.h"
#include "platform/platform.h"
#include "temp_dir.h"
#include "test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {
using namespace std::chrono_literals;

// Two items, so that a good check has both a count and a first title to report: OK, 2 items,
// first: "First one". The hanging handler serves the same text once it is released.
const std::string kFeed =
    "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>T</title>"
    "<item><title>First one</title><description>a</description></item>"
    "<item><title>Second</title><description>b</description></item></channel></rss>";

// Polls as a window's timer would until `rows` answers came, or 20 s passed.
std::vector<CheckAnswer> answers(SourceCheck& check, std::size_t rows) {
    std::vector<CheckAnswer> all;
    // The deadline turns a check that never answers into a short list, so callers assert the size
    // before they index.
    for (auto until = std::chrono::steady_clock::now() + 20s; all.size() < rows && std::chrono::steady_clock::now() < until;) {
        // Answers add up over the polls, so a poll that handed out the same answer twice would
        // fill the count with duplicates.
        for (CheckAnswer& a : check.poll()) all.push_back(std::move(a));
        std::this_thread::sleep_for(5ms);
    }
    // Sources may answer in a different order than they were listed; sorting by row lets the tests
    // use got[i] for row i.
    std::sort(all.begin(), all.end(), [](const CheckAnswer& a, const CheckAnswer& b) { return a.row < b.row; });
    return all;
}

class SourceCheckTest : public ::testing::Test {
protected:
    void SetUp() override { InitContent(); }
    // Before the server: its handlers may still look at it while it stops.
    std::atomic<bool> release{false};
    CacheHome cache;
    TestServer server;
    TempDir dir;
};

TEST_F(SourceCheckTest, EachRowSaysWhatItsSourceGave) {
    server.serve("/feed.xml", kFeed, "application/rss+xml");
    server.serve("/empty.xml", "<rss version=\"2.0\"><channel><title>T</title></channel></rss>", "application/rss+xml");
    SourceCheck check;
    // The last number of each entry is the row its answer carries. The four sources differ on
    // purpose: a good feed, an unknown path, a feed without items and a port where no server is
    // expected.
    check.startFeeds({{"Good", server.url("/feed.xml"), 0}, {"Missing", server.url("/nothing.xml"), 1},
                      {"Empty", server.url("/empty.xml"), 2}, {"Dead", "http://127.0.0.1:1/feed.xml", 3}});
    const std::vector<CheckAnswer> got = answers(check, 4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(got[0].ok);
    EXPECT_EQ(got[0].text, "OK, 2 items, first: \"First one\"");
    EXPECT_FALSE(got[1].ok);
    EXPECT_EQ(got[1].text, "failed (HTTP 404)");
    EXPECT_EQ(got[2].text, "failed (no items)");
    // Only the start is compared, since the reason depends on how the connection fails.
    EXPECT_EQ(got[3].text.rfind("failed (", 0), 0u) << got[3].text;
    EXPECT_FALSE(check.busy());
}

TEST_F(SourceCheckTest, FoldersAreCountedAndAMissingOneSaysSo) {
    std::filesystem::create_directories(dir.file("photos/sub"));
    for (const char* name : {"photos/a.jpg", "photos/b.png", "photos/sub/c.jpeg", "photos/notes.txt"})
        std::ofstream(dir.file(name)) << "x";
    std::filesystem::create_directories(dir.file("empty"));
    SourceCheck check;
    // The three pictures are a.jpg, b.png and sub/c.jpeg: subfolders count and notes.txt does not.
    // Each file holds just "x", so the count goes by name, not by content.
    check.startPhotos({{dir.file("photos"), 0}, {dir.file("gone"), 1}, {dir.file("empty"), 2}});
    const std::vector<CheckAnswer> got = answers(check, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].text, "OK, 3 pictures");
    EXPECT_EQ(got[1].text, "failed (no such folder: " + dir.file("gone") + ")");
    EXPECT_EQ(got[2].text, "failed (no pictures)");
}

TEST_F(SourceCheckTest, CancellingStopsAHangingFetchAtOnceAndNothingOfItArrives) {
    // Holds the request open until release is set. The 20 s limit lets the handler end even if the
    // test stops before releasing it.
    server.server.Get("/hang.xml", [this](const httplib::Request&, httplib::Response& response) {
        for (auto until = std::chrono::steady_clock::now() + 20s; !release && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(10ms);
        response.set_content(kFeed, "application/rss+xml");
    });
    {
        SourceCheck check;
        check.startFeeds({{"Hangs", server.url("/hang.xml"), 0}});
        // Gives the fetch time to reach the handler, so that cancel() meets a transfer under way
        // and not one still to start.
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(check.busy());
        check.cancel();
        EXPECT_FALSE(check.busy());
        release = true;
        // The handler wakes within 10 ms of the release and sends its reply; this wait gives a
        // late answer the chance to turn up in poll() if cancelling had not discarded it.
        std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(check.poll().empty()) << "a cancelled row never answers";
    }
    // Without this the second fetch would be answered at once, and the check would end with
    // nothing left hanging.
    release = false;
    {
        // A window closed during a check: its end waits for no transfer.
        SourceCheck check;
        check.startFeeds({{"Hangs", server.url("/hang.xml"), 0}});
        std::this_thread::sleep_for(200ms);
    }
    // Set only after the check is gone, so its end met a request still held; now the handler can
    // return before the server stops.
    release = true;
}
}  // namespace
