// The loader: results handed back on the polling thread, abandoned work never
// applied, transfers stopped at once, and the limits on transfers at a time.
#include "io/http.h"
#include "io/loader.h"
#include "platform/memory.h"
#include "test_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {
using namespace std::chrono_literals;

// Exercises io::LoadGroup from the outside: submit takes an address and a job, the job runs on a
// loader thread and returns an io::Apply, and poll runs that Apply on the thread that calls it.
// drain is the loop most tests use to carry work to its end. Jobs capture the tests' locals by
// reference, so values written by jobs or server handlers are atomics, while those written only by
// an Apply stay plain.
io::HttpRequest request(const std::string& url) {
    io::HttpRequest r;
    r.url = url;
    return r;
}

// Polls until the group is idle or `limit` passes; false on the limit.
bool drain(io::LoadGroup& group, std::chrono::milliseconds limit = 10s) {
    // The idle test comes before the deadline test, so a group with nothing to do returns true
    // without a single poll, whatever the limit.
    auto until = std::chrono::steady_clock::now() + limit;
    while (group.busy()) {
        if (std::chrono::steady_clock::now() > until) return false;
        group.poll();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

TEST(Loader, AppliesRunOnThePollingThreadAndOnlyThere) {
    io::LoadGroup group;
    const auto window = std::this_thread::get_id();
    std::atomic<bool> jobOffThread{false};
    std::vector<int> applied;
    for (int i = 0; i < 5; ++i) {
        // The job copies i because the loop variable is gone by the time it runs, and the Apply
        // takes its own copy because it outlives the job's call.
        group.submit("", [&, i](const io::CancelToken&) -> io::Apply {
            jobOffThread = jobOffThread || std::this_thread::get_id() != window;
            return [&, i] {
                EXPECT_EQ(std::this_thread::get_id(), window);
                applied.push_back(i);
            };
        });
    }
    // Nothing has polled yet, so a job that has already finished still counts as pending until its
    // Apply has run.
    EXPECT_EQ(group.pending(), 5);
    ASSERT_TRUE(drain(group));
    EXPECT_TRUE(jobOffThread);
    // Jobs may finish in any order; after sorting, the comparison shows that each Apply ran
    // exactly once.
    std::sort(applied.begin(), applied.end());
    EXPECT_EQ(applied, (std::vector<int>{0, 1, 2, 3, 4}));
}

// Decoding a large photo must give way to drawing frames: the loader's
// threads run below the window thread's priority.
TEST(Loader, JobsRunBelowTheCallersPriority) {
    io::LoadGroup group;
    // The starting -1 fails the check for a positive drop, so a job that never ran can't pass.
    std::atomic<int> drop{-1};
    group.submit("", [&](const io::CancelToken&) -> io::Apply {
        drop = platform::thisThreadPriorityDrop();
        return {};
    });
    ASSERT_TRUE(drain(group));
    EXPECT_EQ(platform::thisThreadPriorityDrop(), 0);
    EXPECT_GT(drop.load(), 0);
}

TEST(Loader, AbandonedWorkIsNeverAppliedAndItsTransfersStopAtOnce) {
    TestServer server;
    std::atomic<bool> release{false};
    std::atomic<int> arrived{0};
    server.server.Get("/slow", [&](const httplib::Request&, httplib::Response& r) {
        ++arrived;
        for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(10ms);
        r.set_content("late", "text/plain");
    });
    io::LoadGroup group;
    std::atomic<int> finished{0};
    std::atomic<bool> cancelledSeen{false};
    bool applied = false;
    for (int i = 0; i < 3; ++i) {
        group.submit(server.url("/slow"), [&](const io::CancelToken& cancel) -> io::Apply {
            io::HttpRequest request;
            request.url = server.url("/slow");
            auto got = io::httpGet(request, &cancel);
            cancelledSeen = cancelledSeen || got.cancelled;
            ++finished;
            // An Apply is returned even after a cancelled transfer, so it is the group that has to
            // drop it.
            return [&] { applied = true; };
        });
    }
    // The transfers are under way: the server holds all three.
    for (int i = 0; i < 1000 && arrived < 3; ++i) std::this_thread::sleep_for(10ms);
    // Abandoning earlier could catch jobs that had not started, which would say nothing about
    // stopping a running transfer.
    ASSERT_EQ(arrived, 3);
    group.abandon();
    EXPECT_FALSE(group.busy());
    // The server holds its answers for three seconds; the transfers end long before.
    for (int i = 0; i < 150 && finished < 3; ++i) std::this_thread::sleep_for(10ms);
    // The wait above lasts at most 150 times 10 ms, 1.5 seconds, about half of the server's hold,
    // so reaching three needs the cancel token to end the transfers.
    EXPECT_EQ(finished, 3) << "cancelled transfers return without waiting for the server";
    EXPECT_TRUE(cancelledSeen);
    // Lets the handlers finish early; the pause then gives a late Apply time to turn up before
    // poll would run it.
    release = true;
    std::this_thread::sleep_for(50ms);
    group.poll();
    EXPECT_FALSE(applied);

    // The group works again after being abandoned.
    server.serve("/quick", "ok");
    std::string body;
    group.submit(server.url("/quick"), [&](const io::CancelToken& cancel) -> io::Apply {
        // The shared pointer keeps the result alive after the job returns, and body is written
        // only in the Apply, on the polling thread.
        auto got = std::make_shared<io::HttpResult>(io::httpGet(request(server.url("/quick")), &cancel));
        return [&body, got] { body = got->body; };
    });
    ASSERT_TRUE(drain(group));
    EXPECT_EQ(body, "ok");
}

TEST(Loader, AtMostFourTransfersToOneHostAndEightInAll) {
    // Three servers are three hosts (their ports differ).
    TestServer servers[3];
    std::atomic<int> now{0}, most{0};
    std::atomic<int> perServer[3] = {0, 0, 0}, mostPerServer[3] = {0, 0, 0};
    for (int s = 0; s < 3; ++s) {
        // Twelve threads are more than the eight transfers allowed in all, so a ceiling seen here
        // is the loader's and not the server's.
        servers[s].server.new_task_queue = [] { return new httplib::ThreadPool(12); };
        servers[s].server.Get("/wait", [&, s](const httplib::Request&, httplib::Response& r) {
            int n = ++now, p = ++perServer[s];
            most = std::max(most.load(), n);
            mostPerServer[s] = std::max(mostPerServer[s].load(), p);
            // Holding each request makes transfers overlap; answered at once, they could pass one
            // by one and the peak would stay low.
            std::this_thread::sleep_for(150ms);
            --perServer[s];
            --now;
            r.set_content("x", "text/plain");
        });
    }
    io::LoadGroup group;
    for (int i = 0; i < 30; ++i) {
        std::string url = servers[i % 3].url("/wait");
        group.submit(url, [url](const io::CancelToken& cancel) -> io::Apply {
            io::httpGet(request(url), &cancel);
            return nullptr;
        });
    }
    ASSERT_TRUE(drain(group, 30s));
    EXPECT_LE(most, io::kLoaderThreads);
    EXPECT_GE(most, 6) << "transfers run side by side";
    for (int s = 0; s < 3; ++s) EXPECT_LE(mostPerServer[s], io::kLoaderPerHost) << s;
}

TEST(Loader, HostOfAnAddress) {
    // The host comes out in lower case, without the user part but with its port; text without a
    // web scheme gives an empty host.
    const std::pair<std::string, std::string> cases[] = {
        {"http://Example.org/feed", "example.org"},
        {"https://user@example.org:8443/x?y", "example.org:8443"},
        {"http://127.0.0.1:8080", "127.0.0.1:8080"},
        {"/home/me/feed.xml", ""},
        {"", ""},
    };
    for (const auto& [address, host] : cases) EXPECT_EQ(io::hostOf(address), host) << address;
}
}  // namespace
