// tarvo_soak: the saver run for a long time, unpaced and offscreen, cycling
// its three modes against a loopback server whose feeds change, to show that
// nothing grows: resident memory, open descriptors (handles on Windows),
// threads, live textures and display lists (and on Windows GDI and USER
// objects, where the system counts them) are sampled at the end of each
// turn, and after the warm-up (the first full cycle) the first third of the
// turns is compared with the last third. Built for Linux and for Windows
// (scripts/soak-windows runs it under Wine).
//
//   tarvo_soak [--frames N] [--hours H] [--turn-seconds S] [--size WxH]
//
// It stops at N frames (a million unless told) or after H hours, whichever
// comes first.
// Exits 1 when resident memory grew by more than 5 %, descriptors, threads
// or textures at all, or display lists by more than the few texts a screen's
// contents make them vary by.
#include "core/key_table.h"
#include "core/settings_store.h"
#include "layer/gl_layer.h"
#include "modes/mode_factory.h"
#include "platform/memory.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "shell/saver_proc.h"
#include "shell/show_set.h"
#include "soak_process.h"

#include <httplib.h>

#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>
#include <sstream>
#include <string>
#include <thread>

#ifdef _WIN32
#include <process.h>
#include <stdlib.h>
#else
#include <unistd.h>
#endif

namespace {
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int processId() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

void setEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// Names are handed out low first: every live one is below these bounds.
int liveTextures() {
    int count = 0;
    for (GLuint name = 1; name < 4096; ++name) count += glIsTexture(name) ? 1 : 0;
    return count;
}
int liveLists() {
    int count = 0;
    for (GLuint name = 1; name < 65536; ++name) count += glIsList(name) ? 1 : 0;
    return count;
}

struct Sample {
    long frames = 0;
    long residentKiB = 0;
    int descriptors = 0, threads = 0, textures = 0, lists = 0, gdi = -1, user = -1;
};
}  // namespace

int main(int argc, char** argv) {
    platform::limitAllocatorArenas();  // as the saver's own main() does
    long maxFrames = 1000000;
    double hours = 0;
    int turnSeconds = 60;
    int width = 1024, height = 768;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) maxFrames = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--hours")) hours = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--turn-seconds")) turnSeconds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    auto deadline = hours > 0 ? std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<long>(hours * 3600))
                              : std::chrono::steady_clock::time_point::max();

    // Feeds that change on every request, and a photo feed of two pictures.
    std::string fixtures = TARVO_SOAK_FIXTURES;
    std::string photo = readFile(fixtures + "/pictures/photo_1024x768.jpg");
    std::string small = readFile(fixtures + "/pictures/photo_240x180.jpg");
    std::string photoFeed = readFile(fixtures + "/feeds/photos_sky.xml");
    std::string japanese = readFile(fixtures + "/feeds/japanese.xml");
    std::atomic<int> requests{0};
    httplib::Server server;
    int port = server.bind_to_any_port("127.0.0.1");
    std::string base = "http://127.0.0.1:" + std::to_string(port);
    for (std::size_t at; (at = photoFeed.find("PICTURE_BASE")) != std::string::npos;) photoFeed.replace(at, 12, base);
    server.Get("/news.xml", [&](const httplib::Request&, httplib::Response& r) {
        int n = ++requests;
        std::string feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Soak</title>";
        for (int i = 0; i < 5; ++i)
            feed += "<item><title>Story " + std::to_string(n * 10 + i) + " of the soak</title><link>http://127.0.0.1/" +
                    std::to_string(i) + "</link><description>Run " + std::to_string(n) +
                    ": a description long enough to fill the panel behind the article with lines of text that change "
                    "from one request to the next.</description></item>";
        r.set_content(feed + "</channel></rss>", "text/xml");
    });
    server.Get("/japanese.xml", [&](const httplib::Request&, httplib::Response& r) { r.set_content(japanese, "text/xml"); });
    server.Get("/services/feeds/photos_public.gne", [&](const httplib::Request&, httplib::Response& r) { r.set_content(photoFeed, "text/xml"); });
    server.Get("/one.jpg", [&](const httplib::Request&, httplib::Response& r) { r.set_content(photo, "image/jpeg"); });
    server.Get("/two.jpg", [&](const httplib::Request&, httplib::Response& r) { r.set_content(small, "image/jpeg"); });
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::string dir = (std::filesystem::temp_directory_path() / ("tarvo-soak-" + std::to_string(processId()))).generic_string();
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/tarvo_feeds.txt") << "[RSS:feeds]\nSoak;" << base << "/news.xml\nJapanese;" << base
                                            << "/japanese.xml\n[FLICKR_RSS:populartags]\nsky\n";
    std::filesystem::current_path(dir);
    setEnvironment("TARVO_PHOTO_FEED_HOST", base);
    setEnvironment("XDG_CONFIG_HOME", dir + "/config");
    platform::testing::setCacheDir(dir + "/cache/tarvo");
    std::int64_t wallClock = 1800000000;
    platform::testing::setWallClock(wallClock);

    platform::WindowRequest request;
    request.kind = platform::WindowKind::Offscreen;
    request.width = width;
    request.height = height;
    std::string why;
    if (!platform::openWindow(request, why)) {
        std::fprintf(stderr, "tarvo_soak: no window: %s\n", why.c_str());
        return 2;
    }
    Saver saver;
    resetSaverWindow(saver, SaverKind::Offscreen, false);
    saver.shows.setModeFactory(makeDisplayMode);
    ScreenSaverProc(saver, SaverMessage::Create);
    ScreenSaverProc(saver, SaverMessage::Size, width, height);

    const int keys[3] = {'R', 'F', 'N'};  // RSS, photos, then the default mode
    std::vector<Sample> samples;  // after the warm-up
    long frames = 0;
    int turn = 0;
    auto turnEnd = std::chrono::steady_clock::now() + std::chrono::seconds(turnSeconds);
    std::printf("%8s %10s %6s %12s %7s %7s %9s %6s %4s %4s\n", "turn", "frames", "mode", "resident_KiB", "handles",
                "threads", "textures", "lists", "gdi", "user");
    for (;;) {
        ScreenSaverProc(saver, SaverMessage::Timer);
        // An offscreen swap waits for nothing; a window's swap waits for the frame to be drawn.
        glFinish();
        frames += 2;
        bool done = frames >= maxFrames || std::chrono::steady_clock::now() >= deadline;
        if (std::chrono::steady_clock::now() < turnEnd && !done) continue;
        int mode = turn % 3;  // the mode whose turn ends: 0 default (the first), then R, F, N
        const ProcessCounts counts = sampleProcess();
        Sample s{frames, counts.residentKiB, counts.handles, counts.threads, liveTextures(), liveLists(),
                 counts.gdiObjects, counts.userObjects};
        std::printf("%8d %10ld %6d %12ld %7d %7d %9d %6d %4d %4d\n", turn, frames, mode, s.residentKiB, s.descriptors,
                    s.threads, s.textures, s.lists, s.gdi, s.user);
        std::fflush(stdout);
        if (turn >= 3) samples.push_back(s);
        if (done) break;
        // The next mode, and the saved feeds aged past their freshness: every turn asks the server again.
        ScreenSaverProc(saver, SaverMessage::KeyDown, keys[turn % 3]);
        ScreenSaverProc(saver, SaverMessage::Timer);
        ScreenSaverProc(saver, SaverMessage::KeyUp, keys[turn % 3]);
        frames += 2;
        wallClock += 1000;
        platform::testing::setWallClock(wallClock);
        ++turn;
        turnEnd = std::chrono::steady_clock::now() + std::chrono::seconds(turnSeconds);
    }
    ScreenSaverProc(saver, SaverMessage::Destroy);
    platform::closeWindow();
    server.stop();
    serving.join();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dir);

    bool ok = true;
    std::printf("\nframes %ld, turns %d, feed requests %d\n", frames, turn, requests.load());
    if (samples.size() < 6) {
        std::printf("too short: a warm-up cycle and two more are needed\n");
        return 1;
    }
    // The first full cycle warms up (fonts, caches, the allocator); then the
    // first third of the turns after it is compared with the last third.
    std::size_t third = samples.size() / 3;
    auto highest = [&](std::size_t from, std::size_t to, auto field) {
        long best = 0;
        for (std::size_t i = from; i < to; ++i) best = std::max(best, static_cast<long>(samples[i].*field));
        return best;
    };
    const std::size_t n = samples.size();
    long early = highest(0, third, &Sample::residentKiB), late = highest(n - third, n, &Sample::residentKiB);
    double growth = 100.0 * double(late - early) / double(early);
    std::printf("resident, highest early / late: %ld / %ld KiB (%+.2f %%)\n", early, late, growth);
    if (growth > 5) ok = false;
    // What is on screen varies by a text or two from turn to turn; a leak grows without end.
    struct Count {
        const char* name;
        int Sample::*field;
        long slack;
    };
    for (Count c : {Count{"descriptors or handles", &Sample::descriptors, 0}, {"threads", &Sample::threads, 0},
                    {"textures", &Sample::textures, 0}, {"lists", &Sample::lists, 4}, {"GDI objects", &Sample::gdi, 0},
                    {"USER objects", &Sample::user, 0}}) {
        long a = highest(0, third, c.field), b = highest(n - third, n, c.field);
        std::printf("%s, highest early / late: %ld / %ld\n", c.name, a, b);
        if (b > a + c.slack) ok = false;
    }
    std::printf("%s\n", ok ? "flat" : "GROWTH");
    return ok ? 0 : 1;
}
