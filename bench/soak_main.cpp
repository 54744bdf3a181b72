// tarvo_soak: the saver run for a long time, unpaced and offscreen, cycling
// its three modes against a loopback server whose feeds change, to show that
// nothing grows: resident memory, open descriptors, live textures and display
// lists are sampled at the end of each mode's turn, and the growth after the
// warm-up (the first full cycle) is printed at the end.
//
//   tarvo_soak [--frames N] [--hours H] [--turn-seconds S] [--size WxH]
//
// It stops at N frames (a million unless told) or after H hours, whichever
// comes first.
// Exits 1 when resident memory grew by more than 5 % after the warm-up, or
// descriptors or GL objects at the end of a mode's turn grew at all.
#include "gl_layer.h"
#include "key_table.h"
#include "mode_factory.h"
#include "platform.h"
#include "saver_proc.h"
#include "settings_store.h"

#include <httplib.h>

#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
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
    int descriptors = 0, textures = 0, lists = 0;
};
}  // namespace

int main(int argc, char** argv) {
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

    std::string dir = "/tmp/tarvo-soak-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/tarvo_feeds.txt") << "[RSS:feeds]\nSoak;" << base << "/news.xml\nJapanese;" << base
                                            << "/japanese.xml\n[FLICKR_RSS:populartags]\nsky\n";
    std::filesystem::current_path(dir);
    setenv("TARVO_PHOTO_FEED_HOST", base.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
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
    resetSaverWindow(SaverKind::Offscreen, false);
    theLayer().setModeFactory(makeDisplayMode);
    ScreenSaverProc(SaverMessage::Create);
    ScreenSaverProc(SaverMessage::Size, width, height);

    const int keys[3] = {'R', 'F', 'N'};  // RSS, photos, then the default mode
    std::map<int, Sample> firstOfMode, lastOfMode;
    Sample warm;
    long frames = 0;
    int turn = 0;
    auto turnEnd = std::chrono::steady_clock::now() + std::chrono::seconds(turnSeconds);
    std::printf("%8s %10s %6s %12s %4s %9s %6s\n", "turn", "frames", "mode", "resident_KiB", "fds", "textures", "lists");
    for (;;) {
        ScreenSaverProc(SaverMessage::Timer);
        // An offscreen swap waits for nothing; a window's swap waits for the frame to be drawn.
        glFinish();
        frames += 2;
        bool done = frames >= maxFrames || std::chrono::steady_clock::now() >= deadline;
        if (std::chrono::steady_clock::now() < turnEnd && !done) continue;
        int mode = turn % 3;  // the mode whose turn ends: 0 default (the first), then R, F, N
        Sample s{frames, residentKiB(), openDescriptors(), liveTextures(), liveLists()};
        std::printf("%8d %10ld %6d %12ld %4d %9d %6d\n", turn, frames, mode, s.residentKiB, s.descriptors, s.textures, s.lists);
        std::fflush(stdout);
        if (turn == 3) warm = s;
        if (turn >= 3) {
            if (!firstOfMode.count(mode)) firstOfMode[mode] = s;
            lastOfMode[mode] = s;
        }
        if (done) break;
        // The next mode, and the saved feeds aged past their freshness: every turn asks the server again.
        ScreenSaverProc(SaverMessage::KeyDown, keys[turn % 3]);
        ScreenSaverProc(SaverMessage::Timer);
        ScreenSaverProc(SaverMessage::KeyUp, keys[turn % 3]);
        frames += 2;
        wallClock += 1000;
        platform::testing::setWallClock(wallClock);
        ++turn;
        turnEnd = std::chrono::steady_clock::now() + std::chrono::seconds(turnSeconds);
    }
    ScreenSaverProc(SaverMessage::Destroy);
    platform::closeWindow();
    server.stop();
    serving.join();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);

    bool ok = true;
    std::printf("\nframes %ld, turns %d, feed requests %d\n", frames, turn, requests.load());
    if (warm.frames == 0 || lastOfMode.size() < 3) {
        std::printf("too short for a warm-up and a full cycle after it\n");
        return 1;
    }
    double growth = 100.0 * (lastOfMode.rbegin()->second.residentKiB > 0 ? 1 : 0);
    long lastResident = 0;
    for (const auto& [mode, s] : lastOfMode) lastResident = std::max(lastResident, s.residentKiB);
    long warmResident = 0;
    for (const auto& [mode, s] : firstOfMode) warmResident = std::max(warmResident, s.residentKiB);
    growth = 100.0 * double(lastResident - warmResident) / double(warmResident);
    std::printf("resident after warm-up: %ld KiB, at the end: %ld KiB (%+.2f %%)\n", warmResident, lastResident, growth);
    if (growth > 5) ok = false;
    for (const auto& [mode, first] : firstOfMode) {
        const Sample& last = lastOfMode[mode];
        std::printf("mode %d: descriptors %d -> %d, textures %d -> %d, lists %d -> %d\n", mode, first.descriptors,
                    last.descriptors, first.textures, last.textures, first.lists, last.lists);
        if (last.descriptors > first.descriptors || last.textures > first.textures || last.lists > first.lists) ok = false;
    }
    std::printf("%s\n", ok ? "flat" : "GROWTH");
    return ok ? 0 : 1;
}
