// The disk cache against a loopback server: fresh copies without a request,
// conditional requests after 900 seconds, the last good copy when the network
// fails, damaged entries, an unusable folder, the pictures' budget, and two
// processes writing at once.
#include "io/web_cache.h"
#include "platform/testing.h"
#include "temp_dir.h"
#include "test_server.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {
namespace fs = std::filesystem;
using io::CacheKind;
using io::Origin;

class WebCacheTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::setWallClock(2000000000); }
    void TearDown() override {
        platform::testing::setWallClock(std::nullopt);
        io::testing::setPictureCacheBudget(0);
        io::testing::clearMemoryCache();
    }
    io::CachedFetch get(const std::string& path, CacheKind kind = CacheKind::Document) {
        io::HttpLimits limits;
        limits.totalTimeoutMs = 3000;
        return io::fetchThroughCache(server.url(path), kind, limits);
    }
    std::vector<fs::path> entries(const char* folder) {
        std::vector<fs::path> out;
        std::error_code e;
        for (const auto& item : fs::directory_iterator(cache.folder() + "/" + folder, e)) out.push_back(item.path());
        return out;
    }
    CacheHome cache;
    TestServer server;
};

TEST_F(WebCacheTest, AFreshCopyNeedsNoRequestAndAnOldOneIsRevalidated) {
    int conditional = 0;
    server.server.Get("/feed", [&](const httplib::Request& request, httplib::Response& r) {
        ++server.requests;
        if (request.get_header_value("If-None-Match") == "\"v1\"") {
            ++conditional;
            r.status = 304;
            return;
        }
        r.set_header("ETag", "\"v1\"");
        r.set_content("<rss/>", "text/xml");
    });
    auto first = get("/feed");
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.origin.kind, Origin::Network);

    platform::testing::setWallClock(2000000000 + 899);
    auto second = get("/feed");
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.origin.kind, Origin::SavedFresh);
    EXPECT_EQ(second.origin.savedAt, 2000000000);
    EXPECT_EQ(server.requests, 1) << "no request within 900 seconds";

    platform::testing::setWallClock(2000000000 + 1000);
    auto third = get("/feed");
    ASSERT_TRUE(third.ok) << third.error;
    EXPECT_EQ(third.bytes, "<rss/>") << "a 304 reuses the saved copy";
    EXPECT_EQ(conditional, 1);
    EXPECT_EQ(server.requests, 2);

    platform::testing::setWallClock(2000000000 + 1000 + 500);
    EXPECT_EQ(get("/feed").origin.kind, Origin::SavedFresh) << "the 304 made the copy fresh again";
    EXPECT_EQ(server.requests, 2);
}

TEST_F(WebCacheTest, LastModifiedIsSentBackToo) {
    std::string seen;
    server.server.Get("/feed", [&](const httplib::Request& request, httplib::Response& r) {
        seen = request.get_header_value("If-Modified-Since");
        r.set_header("Last-Modified", "Tue, 15 Dec 2026 09:12:00 GMT");
        r.set_content("<rss/>", "text/xml");
    });
    ASSERT_TRUE(get("/feed").ok);
    platform::testing::setWallClock(2000000000 + 5000);
    ASSERT_TRUE(get("/feed").ok);
    EXPECT_EQ(seen, "Tue, 15 Dec 2026 09:12:00 GMT");
}

TEST_F(WebCacheTest, WhenTheNetworkFailsTheLastGoodCopyStandsInForSevenDays) {
    bool up = true;
    server.server.Get("/feed", [&](const httplib::Request&, httplib::Response& r) {
        if (up) r.set_content("<rss>good</rss>", "text/xml");
        else r.status = 502;
    });
    ASSERT_TRUE(get("/feed").ok);
    up = false;
    platform::testing::setWallClock(2000000000 + 3 * 86400);
    auto stale = get("/feed");
    ASSERT_TRUE(stale.ok);
    EXPECT_EQ(stale.origin.kind, Origin::SavedStale);
    EXPECT_EQ(stale.origin.networkError, "HTTP 502");
    EXPECT_EQ(stale.bytes, "<rss>good</rss>");
    platform::testing::setWallClock(2000000000 + 8 * 86400);
    auto gone = get("/feed");
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.error, "HTTP 502");
}

TEST_F(WebCacheTest, DamagedOrForeignEntriesAreIgnoredAndReplaced) {
    server.serve("/feed", "<rss>the real one</rss>");
    ASSERT_TRUE(get("/feed").ok);
    auto files = entries("documents");
    ASSERT_EQ(files.size(), 1u);
    const fs::path entry = files[0];
    std::string good;
    {
        std::ifstream in(entry, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string flipped = good;
    flipped[flipped.size() - 3] ^= 0x20;
    std::string otherUrl = good;
    otherUrl.replace(otherUrl.find("url ") + 4, 4, "http");  // the address of another entry
    otherUrl.replace(otherUrl.find("/feed"), 5, "/else");
    const std::string cases[] = {
        good.substr(0, good.size() - 5),  // truncated
        flipped,                          // a byte changed
        otherUrl,                         // another address's entry
        "junk that is no entry at all",
        good + "trailing",
        "",
    };
    int expected = 1;
    for (const auto& damaged : cases) {
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << damaged;
        auto got = get("/feed");
        ASSERT_TRUE(got.ok);
        EXPECT_EQ(got.origin.kind, Origin::Network) << "ignored: " << damaged.substr(0, 40);
        EXPECT_EQ(got.bytes, "<rss>the real one</rss>");
        EXPECT_EQ(server.requests, ++expected);
        EXPECT_EQ(get("/feed").origin.kind, Origin::SavedFresh) << "rewritten";
    }
    // A folder where an entry should be: no cache for that address, no failure.
    fs::remove(entry);
    fs::create_directory(entry);
    EXPECT_TRUE(get("/feed").ok);
}

TEST_F(WebCacheTest, AnUnwritableFolderMeansNoDiskCacheAndNoFailure) {
#ifdef _WIN32
    GTEST_SKIP() << "folder modes are POSIX's";
#else
    if (geteuid() == 0) {
        // Root writes anywhere: make the folder a file instead.
        std::ofstream(cache.folder()) << "not a folder";
    } else {
        fs::create_directories(cache.folder());
        chmod(cache.folder().c_str(), 0500);
    }
    server.serve("/feed", "<rss/>");
    auto first = get("/feed");
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(get("/feed").origin.kind, Origin::SavedFresh) << "kept in memory instead";
    EXPECT_EQ(server.requests, 1);
    server.serve("/photo.jpg", "picture bytes");
    EXPECT_TRUE(get("/photo.jpg", CacheKind::Picture).ok);
    EXPECT_TRUE(get("/photo.jpg", CacheKind::Picture).ok);
    chmod(cache.folder().c_str(), 0700);
#endif
}

TEST_F(WebCacheTest, PicturesStayWithinTheirBudgetLeastRecentlyUsedFirst) {
    io::testing::setPictureCacheBudget(3 * 1300);  // three entries: 1000 bytes and a header each
    for (const char* name : {"/a", "/b", "/c", "/d"}) server.serve(name, std::string(1000, name[1]));
    ASSERT_TRUE(get("/a", CacheKind::Picture).ok);
    ASSERT_TRUE(get("/b", CacheKind::Picture).ok);
    ASSERT_TRUE(get("/c", CacheKind::Picture).ok);
    EXPECT_EQ(entries("pictures").size(), 3u);
    // Written in the order a, b, c, hours ago (so that no file system's
    // timestamp granularity can make two of them tie); then /a is used again.
    const auto now = fs::file_time_type::clock::now();
    for (const auto& file : entries("pictures")) {
        std::ifstream in(file, std::ios::binary);
        in.seekg(-1, std::ios::end);
        const char body = static_cast<char>(in.get());  // each body is 1000 times its letter
        in.close();
        fs::last_write_time(file, now - std::chrono::hours(4 - (body - 'a')));
    }
    EXPECT_EQ(get("/a", CacheKind::Picture).origin.kind, Origin::SavedFresh);
    ASSERT_TRUE(get("/d", CacheKind::Picture).ok);
    EXPECT_EQ(entries("pictures").size(), 3u);
    const int before = server.requests;
    EXPECT_EQ(get("/a", CacheKind::Picture).origin.kind, Origin::SavedFresh) << "used last, kept";
    EXPECT_EQ(get("/d", CacheKind::Picture).origin.kind, Origin::SavedFresh);
    EXPECT_EQ(get("/b", CacheKind::Picture).origin.kind, Origin::Network) << "least recently used, dropped";
    EXPECT_EQ(server.requests, before + 1);
}

std::string document(int i) { return "<rss>" + std::string(20000, char('a' + i)) + "</rss>"; }

// One of the two processes of the test below, started afresh by it: forty
// fetches of old-enough copies, each written again. It runs only when the
// test hands it "seed|server|cache folder" in TARVO_CACHE_WORKER.
TEST(WebCacheWorker, FetchesItsShare) {
    const char* job = std::getenv("TARVO_CACHE_WORKER");
    if (!job) GTEST_SKIP() << "a worker of TwoProcessesWritingAtOnceLoseNothingAndBreakNothing";
    const std::string text = job;
    const std::size_t bar1 = text.find('|'), bar2 = text.find('|', bar1 + 1);
    ASSERT_NE(bar2, std::string::npos);
    const int seed = std::stoi(text.substr(0, bar1));
    const std::string server = text.substr(bar1 + 1, bar2 - bar1 - 1);
    platform::testing::setCacheDir(text.substr(bar2 + 1));
    io::HttpLimits limits;
    limits.totalTimeoutMs = 3000;
    for (int round = 0; round < 40; ++round) {
        // Old enough to be fetched and written again every time.
        platform::testing::setWallClock(2000000000 + (round + 1) * 1000);
        const int i = (round * 3 + seed) % 8;
        const auto got = io::fetchThroughCache(server + "/doc" + std::to_string(i), CacheKind::Document, limits);
        ASSERT_TRUE(got.ok) << got.error;
        ASSERT_EQ(got.bytes, document(i)) << "a wrong or broken entry";
    }
}

TEST_F(WebCacheTest, TwoProcessesWritingAtOnceLoseNothingAndBreakNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "the two processes are started through /proc/self/exe, which Windows lacks";
#else
    for (int i = 0; i < 8; ++i) server.serve("/doc" + std::to_string(i), document(i));
    // Two fresh processes of this program, not forks of this one: a fork of a
    // process with threads (the server's) can inherit a lock held for ever.
    // Everything the child needs is made before the fork: between fork and
    // exec it only calls execve.
    char program[] = "/proc/self/exe", filter[] = "--gtest_filter=WebCacheWorker.FetchesItsShare";
    char* arguments[] = {program, filter, nullptr};
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        std::string job = "TARVO_CACHE_WORKER=" + std::to_string(c) + "|" + server.url("") + "|" + cache.folder();
        std::vector<char*> environment;
        for (char** e = environ; *e; ++e) environment.push_back(*e);
        environment.push_back(job.data());
        environment.push_back(nullptr);
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            execve(program, arguments, environment.data());
            _exit(127);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process read a wrong or broken entry";
    }
    // Every entry is whole: with the server gone, each address reads its own saved copy.
    server.server.stop();
    platform::testing::setWallClock(2000000000 + 50 * 1000);
    for (int i = 0; i < 8; ++i) {
        auto got = get("/doc" + std::to_string(i));
        EXPECT_EQ(got.origin.kind, Origin::SavedStale) << i;
        EXPECT_EQ(got.bytes, document(i)) << i;
    }
    for (const auto& file : entries("documents")) EXPECT_NE(file.extension(), ".tmp") << "no temporary file left";
#endif
}
}  // namespace
