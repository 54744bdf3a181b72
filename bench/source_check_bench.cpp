// The settings windows' Check over eight feeds that each answer after 300 ms,
// each on a loopback address of its own (127.0.0.1 to 127.0.0.8): the time
// from the start to the first row's answer and to the last, and the longest
// poll, which is what the window's message loop spends on a timer tick.
//
//   build/bench/tarvo_bench --benchmark_filter=SourceCheck
#include "content/feed_content.h"
#include "content/source_check.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// A feed server with a listening thread of its own. The thread reaches the object through this, so
// it must stay at one address from construction to destruction.
class SlowFeed {
public:
    SlowFeed(const std::string& address, const std::string& feed) {
        server.Get("/feed.xml", [feed](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            r.set_content(feed, "application/rss+xml");
        });
        // Binding comes first, as it settles the port that the url needs; listening blocks until
        // the server is stopped, hence the thread.
        port = server.bind_to_any_port(address);
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        url = "http://" + address + ":" + std::to_string(port) + "/feed.xml";
    }
    // Stopping makes the listening call return; without it the join would go on waiting, and a
    // thread destroyed unjoined would end the program.
    ~SlowFeed() {
        server.stop();
        thread.join();
    }
    std::string url;

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_SourceCheckEightSlowFeeds(benchmark::State& state) {
    InitContent();
    std::string feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>T</title>";
    for (int i = 0; i < 50; ++i) feed += "<item><title>Item " + std::to_string(i) + "</title><description>Text</description></item>";
    feed += "</channel></rss>";
    // Held by pointer, so that a growing vector does not move a running server.
    std::vector<std::unique_ptr<SlowFeed>> servers;
    std::vector<ListedFeed> feeds;
    for (int i = 1; i <= 8; ++i) {
        servers.push_back(std::make_unique<SlowFeed>("127.0.0." + std::to_string(i), feed));
        feeds.push_back({"Feed " + std::to_string(i), servers.back()->url, i - 1});
    }
    const std::string cache = (std::filesystem::temp_directory_path() / "tarvo-bench-check").generic_string();
    double first = 0, last = 0, longestPoll = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(cache);
        platform::testing::setCacheDir(cache);  // every feed fetched afresh
        SourceCheck check;
        const Clock::time_point start = Clock::now();
        check.startFeeds(feeds);
        std::size_t answered = 0;
        Clock::duration toFirst{}, longest{};
        // Eight answers one after another would take 8 * 300 = 2400 ms; the limit of 20 s ends a
        // run in which some row stays silent.
        while (answered < feeds.size() && Clock::now() - start < std::chrono::seconds(20)) {
            const Clock::time_point before = Clock::now();
            // The sizes are summed, so each poll is expected to hand over only the rows answered
            // since the one before.
            answered += check.poll().size();
            longest = std::max(longest, Clock::now() - before);
            // Zero stands for no answer yet, so only the first poll with an answer sets the time.
            if (answered && toFirst == Clock::duration{}) toFirst = Clock::now() - start;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (answered < feeds.size()) state.SkipWithError("not every row answered");
        // The counters show the slowest of the iterations, not their mean.
        first = std::max(first, ms(toFirst));
        last = std::max(last, ms(Clock::now() - start));
        longestPoll = std::max(longestPoll, ms(longest));
    }
    // The setting would last beyond this function, so it is cleared before the folder goes.
    platform::testing::setCacheDir(std::nullopt);
    std::filesystem::remove_all(cache);
    state.counters["first_row_ms"] = first;
    state.counters["all_rows_ms"] = last;
    state.counters["longest_poll_ms"] = longestPoll;
}
BENCHMARK(BM_SourceCheckEightSlowFeeds)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
