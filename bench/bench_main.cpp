// tarvo_bench: the speed figures of the saver on this machine's OpenGL
// (Mesa's software renderer when there is no GPU), offscreen at 1024x768.
//
//   build/bench/tarvo_bench [--benchmark_filter=...]
#include "content/feed_content.h"
#include "content/feed_parse.h"
#include "content/feed_store.h"
#include "content/markup_cleaning.h"
#include "core/key_table.h"
#include "core/settings_store.h"
#include "layer/gl_layer.h"
#include "modes/flickr_mode.h"
#include "modes/mode_drawing.h"
#include "modes/mode_factory.h"
#include "modes/null_mode.h"
#include "modes/rss_mode.h"
#include "pictures/picture_loader.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "shell/gl_context.h"
#include "shell/saver_proc.h"
#include "shell/show_set.h"
#include "text/font_faces.h"
#include "text/font_file.h"
#include "text/glyph_cache.h"
#include "text/outline_font.h"
#include "text/text_shaper.h"
#include "text/utf8.h"

#include "temp_dir.h"  // setEnvironment

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
// The one saver the benchmarks share, as they share the one window and context.
Saver saver;

// A path in the system's folder for temporary files.
std::string scratch(const char* name) { return (std::filesystem::temp_directory_path() / name).generic_string(); }
constexpr int kWidth = 1024, kHeight = 768;

void finish() {
    glFinish();
}

void BM_CreateOutlineFont(benchmark::State& state) {
    for (auto _ : state) {
        releaseOutlineFont();
        createOutlineFont();
    }
}
BENCHMARK(BM_CreateOutlineFont)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DrawTextLine40(benchmark::State& state) {
    const std::string line = "The quick brown fox jumps over the lazy.";
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(0, 0, -30);
        drawText(line, true);
        finish();
    }
}
BENCHMARK(BM_DrawTextLine40)->Unit(benchmark::kMicrosecond);

void BM_LoadBackground(benchmark::State& state) {
    PictureLoader loader;
    for (auto _ : state) {
        PictureTexture texture;
        loader.loadResourceTga(106, "IDL_TGA", texture);
        finish();
        loader.deleteTexture(texture);
    }
}
BENCHMARK(BM_LoadBackground)->Unit(benchmark::kMillisecond);

void BM_LoadJpegFromLoopback(benchmark::State& state) {
    std::ifstream in(TARVO_BENCH_FIXTURES "/pictures/photo_1024x768.jpg", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string body = bytes.str();
    httplib::Server server;
    server.Get("/photo.jpg", [&](const httplib::Request&, httplib::Response& r) { r.set_content(body, "image/jpeg"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/photo.jpg";
    PictureLoader loader;
    loader.setFilter(TextureFilter::Linear);
    for (auto _ : state) {
        PictureTexture texture;
        if (!loader.loadPicture(url, texture)) state.SkipWithError("load failed");
        finish();
        loader.deleteTexture(texture);
    }
    server.stop();
    thread.join();
}
BENCHMARK(BM_LoadJpegFromLoopback)->Unit(benchmark::kMillisecond);

// The least a frame of any mode does: clear, and the textured background quad.
void BM_MinimalFrame(benchmark::State& state) {
    PictureLoader loader;
    PictureTexture background;
    loader.loadResourceTga(106, "IDL_TGA", background);
    GLuint list = glGenLists(1);
    recordBackgroundQuad(list, background.textureId, {0.3451f, 0.3412f, 0.4078f});
    glEnable(GL_TEXTURE_2D);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glCallList(list);
        finish();
    }
    glDeleteLists(list, 1);
    glDisable(GL_TEXTURE_2D);
    loader.deleteTexture(background);
}
BENCHMARK(BM_MinimalFrame)->Unit(benchmark::kMillisecond);

// One frame of the default mode through the layer; arg 0: plain, 1: help and rings on.
void BM_DefaultModeFrame(benchmark::State& state) {
    saver.shows.setModeFactory(makeDisplayMode);
    saver.shows.first().modeOverride = kDefaultModeType;
    saver.shows.first().startUp();
    saver.shows.first().startCurrentMode();
    auto* mode = static_cast<NULL_Mode*>(saver.shows.first().currentMode());
    // 2: help alone, 3: rings alone.
    mode->helpShown = state.range(0) == 1 || state.range(0) == 2;
    mode->showRings(state.range(0) == 1 || state.range(0) == 3);
    for (auto _ : state) {
        saver.shows.first().render();
        finish();
    }
    saver.shows.first().shutDown();
}
BENCHMARK(BM_DefaultModeFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
// Parsing a feed of about 1 MB from a local file into the store.
void BM_ParseFeed1MB(benchmark::State& state) {
    std::string path = scratch("tarvo-bench-feed.xml");
    {
        std::ofstream feed(path);
        feed << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>Bench</title>";
        for (int i = 0; feed.tellp() < (1 << 20); ++i)
            feed << "<item><title>Story number " << i << " about caf\xC3\xA9s</title><link>https://news.example/" << i
                 << "</link><description><![CDATA[<p>Some <b>bold</b> text, a <a href=\"https://x.example/\">link</a> "
                    "and &amp; more words to read in the article view.</p>]]></description></item>";
        feed << "</channel></rss>";
    }
    for (auto _ : state) {
        InitContent();
        FeedStore store;
        if (!FetchRssFeed(store, "Bench", path)) state.SkipWithError("parse failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ParseFeed1MB)->Unit(benchmark::kMillisecond);

void BM_CleanMarkup(benchmark::State& state) {
    std::string text;
    if (state.range(0) == 0) {
        while (text.size() < (1 << 20))
            text += "<p>A <b>typical</b> paragraph with <a href=\"https://example.org/x?y=1&amp;z=2\">a link</a>, "
                    "&quot;quotes&quot; and it&#8217;s &nbsp;entities.</p>\n";
    } else {
        for (int i = 0; i < 500000; ++i) text += "<a";  // openings that never close
    }
    compileMarkupPattern();
    std::string out;
    for (auto _ : state) {
        CleanMarkup(text, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CleanMarkup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Start-up as the saver does it: layer, feed machinery, a new GL context with
// the first mode started and the font built, then frames until the first that
// shows the mode (for the RSS mode: its feeds in, from a warm disk cache).
void BM_StartUpToFirstFrame(benchmark::State& state);
// A loopback server for the feed and photo benchmarks; `delayMs` before every answer.
struct BenchServer {
    explicit BenchServer(int delayMs = 0) {
        server.set_pre_routing_handler([delayMs](const httplib::Request&, httplib::Response&) {
            if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            return httplib::Server::HandlerResponse::Unhandled;
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BenchServer() {
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(TARVO_BENCH_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A fresh, empty disk cache for one benchmark, removed afterwards.
struct BenchCache {
    BenchCache() : previous(platform::cacheDir()) { fresh(); }
    ~BenchCache() {
        platform::testing::setCacheDir(previous);
        std::filesystem::remove_all(root);
    }
    void fresh() {
        std::filesystem::remove_all(root);
        platform::testing::setCacheDir(root + "/tarvo");
    }
    std::string previous;
    std::string root = scratch("tarvo-bench-cache");
};

// Frames (drawn) until the current mode is done loading; false after `limitMs`.
bool renderUntilLoaded(int limitMs = 20000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (saver.shows.first().currentMode()->loading()) {
        if (std::chrono::steady_clock::now() > until) return false;
        saver.shows.first().render();
        finish();
    }
    return true;
}

// The RSS mode's start with 1 or 8 feeds that each answer after 300 ms, each
// on a host of its own (a port of its own), from start() to the feeds in the
// store: all are requested at once.
void BM_RssStartSlowFeeds(benchmark::State& state) {
    saver.shows.setModeFactory([](ModeType, GLLayer& show) { return std::make_unique<Nimbra_Mode>(show); });
    saver.shows.first().startUp();  // the picture loader the mode's background needs
    std::vector<std::unique_ptr<BenchServer>> servers;
    BenchCache cache;
    std::string feed = fixtureText("feeds/news.xml");
    for (int i = 0; i < state.range(0); ++i) {
        servers.push_back(std::make_unique<BenchServer>(300));
        servers.back()->server.Get("/feed.xml", [&](const httplib::Request&, httplib::Response& r) { r.set_content(feed, "text/xml"); });
    }
    std::string dir = scratch("tarvo-bench-rss");
    std::filesystem::create_directories(dir);
    {
        std::ofstream list(dir + "/tarvo_feeds.txt");
        list << "[RSS:feeds]\n";
        for (int i = 0; i < state.range(0); ++i) list << "Feed " << i << ";" << servers[i]->url("/feed.xml") << "\n";
    }
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    for (auto _ : state) {
        state.PauseTiming();
        cache.fresh();  // every feed is downloaded
        InitContent();
        state.ResumeTiming();
        RSS_Mode mode(saver.shows.first());
        mode.start();
        while (!mode.finishLoading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!mode.anyLoaded()) state.SkipWithError("no feed loaded");
        mode.stop();
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RssStartSlowFeeds)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartUpToFirstFrame(benchmark::State& state) {
    const auto mode = static_cast<ModeType>(state.range(0));
    BenchServer server;
    BenchCache cache;
    std::string feed = fixtureText("feeds/news.xml");
    server.server.Get("/news.xml", [&](const httplib::Request&, httplib::Response& r) { r.set_content(feed, "text/xml"); });
    std::string dir = scratch("tarvo-bench-start");
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/tarvo_feeds.txt") << "[RSS:feeds]\nNews;" << server.url("/news.xml") << "\n";
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    FeedStore warm;
    if (mode == kRssModeType && !FetchRssFeed(warm, "Warm", server.url("/news.xml"))) state.SkipWithError("no feed");
    platform::destroyContext();
    for (auto _ : state) {
        resetSaverWindow(saver, SaverKind::Offscreen, false);
        saver.shows.setModeFactory(makeDisplayMode);
        saver.shows.first().modeOverride = mode;
        ScreenSaverProc(saver, SaverMessage::Create);
        ScreenSaverProc(saver, SaverMessage::Size, kWidth, kHeight);
        if (!renderUntilLoaded()) state.SkipWithError("still loading");
        saver.shows.first().render();
        finish();
        state.PauseTiming();
        ScreenSaverProc(saver, SaverMessage::Destroy);
        state.ResumeTiming();
    }
    saver.shows.first().modeOverride.reset();
    platform::createContext();
    resizeView(kWidth, kHeight);
    createOutlineFont();
    saver.shows.first().createContextObjects();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartUpToFirstFrame)->Arg(kDefaultModeType)->Arg(kRssModeType)->Unit(benchmark::kMillisecond)->Iterations(10);

// The parts of the RSS article view at their fullest: the block of 25 lines
// mid-turn and the article being read both under way, and the panel of the
// same lines (drawn twice) fading in, so that its glyphs are drawn rather than
// taken from the kept copy. The turn itself never has the block and the
// article on screen at once, nor the introduction beside the panel; this is
// the most a frame can draw.
RssArticleView::Motion fullestMotion() {
    RssArticleView::Motion m;
    m.blockActive = m.articleActive = true;
    m.blockPose = TextPose{0, 2, -20, 475, 0};
    m.articlePose.angle = 370;
    m.panelPose.alpha = 0.3f;
    return m;
}

// The texts a frame's drawing draws.
int textsDrawnBy(const std::function<void()>& drawFrame) {
    int texts = 0;
    text_testing::watchDrawnTexts([&texts](const text_testing::DrawnText&) { ++texts; });
    drawFrame();
    text_testing::watchDrawnTexts(nullptr);
    return texts;
}

// Times the drawing of that frame alone, as RSS_Mode::draw() draws what the
// last step recorded, with the status line and the hint: the mode steps into
// it outside the timed part, every iteration, so that it stays there.
// "texts" counts what the frame draws (BM_MinimalFrame is the bare frame).
// Arg 1: the worst description, one word of 64 KiB (between two short
// words, so the block has lines): no heavier than the fullest frame.
// Arg 2: a Japanese article.
void BM_RssFrameFullest(benchmark::State& state) {
    std::string words;
    std::string title = "A title of a bench article";
    if (state.range(0) == 1) words = "lead " + std::string(65536, 'x') + " tail";
    if (state.range(0) == 2) {
        // Japanese: no spaces, two columns a character, glyphs of many strokes.
        title = "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xA7\xE5\x88\x9D\xE9\x9B\xAA\xE3\x82\x92\xE8\xA6\xB3\xE6\xB8\xAC";
        const char* sentence = "\xE6\xB0\x97\xE8\xB1\xA1\xE5\xBA\x81\xE3\x81\xAB\xE3\x82\x88\xE3\x82\x8B\xE3\x81\xA8\xE3\x80\x81"
                               "\xE4\xBB\x8A\xE9\x80\xB1\xE3\x81\xAF\xE6\x99\xB4\xE3\x82\x8C\xE3\x81\xA6\xE5\xAF\x92\xE3\x81\x84"
                               "\xE6\x97\xA5\xE3\x81\x8C\xE7\xB6\x9A\xE3\x81\x8F\xE8\xA6\x8B\xE8\xBE\xBC\xE3\x81\xBF\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82";
        while (words.size() < 3000) words += sentence;
    }
    while (words.size() < 2000) words += "several words of a long description ";
    saver.shows.setModeFactory([](ModeType, GLLayer& show) { return std::make_unique<Nimbra_Mode>(show); });
    saver.shows.first().startUp();
    RSS_Mode mode(saver.shows.first(), {});  // nothing to fetch; the sources are given below
    mode.start();
    FeedStore sources;
    sources.AddSource("Bench");
    sources.AddItem(FeedItem{{ItemField::Title, title}, {ItemField::Description, words}});
    mode.showSources(std::move(sources));
    mode.showPanel(true);
    mode.step();  // the source's introduction begins
    RssArticleView& view = mode.articleView();
    if (state.range(0) != 1 && view.lines().size() != 25) state.SkipWithError("the block is not full");
    const auto drawFrame = [&mode] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mode.draw();
        mode.drawStatus();
        mode.drawHint();
        finish();
    };
    const auto stepIntoFullest = [&] {
        view.placeParts(fullestMotion());
        mode.step();
    };
    stepIntoFullest();
    const RssArticleView::Frame& shown = view.frame();
    if (!shown.panel || !shown.block || !shown.article || !shown.panelKey.empty())
        state.SkipWithError("the frame does not show every part");
    state.counters["texts"] = textsDrawnBy(drawFrame);
    for (auto _ : state) {
        state.PauseTiming();
        stepIntoFullest();
        state.ResumeTiming();
        drawFrame();
    }
    mode.stop();
    saver.shows.first().shutDown();
}
BENCHMARK(BM_RssFrameFullest)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Glyphs of 0: Latin letters, 1: Chinese characters, each built from its
// outline on first use (load, flatten, tessellate).
void BM_BuildGlyphOnFirstUse(benchmark::State& state) {
    FontFaces faces;
    if (!faces.open(findFontFile().value_or(""))) return state.SkipWithError("no font");
    std::vector<PlacedGlyph> glyphs;
    for (char32_t c = state.range(0) ? 0x4E00 : U'A'; glyphs.size() < (state.range(0) ? 2000u : 52u); ++c) {
        if (!state.range(0) && c > U'Z' && c < U'a') continue;
        std::string text;
        appendUtf8(text, c);
        for (const auto& g : shapeText(faces, text).glyphs) glyphs.push_back(g);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const PlacedGlyph& g = glyphs[i++ % glyphs.size()];
        benchmark::DoNotOptimize(buildGlyph(faces[g.face], g.glyph));
    }
}
BENCHMARK(BM_BuildGlyphOnFirstUse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 20 000 distinct characters drawn as texts of 20, as a long run of Chinese
// and Japanese feeds would: what the glyph outlines and text lists hold after.
long residentKiB() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<long>(counters.WorkingSetSize / 1024);
#else
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

void BM_GlyphCacheAfter20000Characters(benchmark::State& state) {
    long before = residentKiB();
    for (auto _ : state) {
        releaseOutlineFont();
        createOutlineFont();
        std::string text;
        for (char32_t c = 0x4E00; c < 0x4E00 + 20000; ++c) {
            appendUtf8(text, c);
            if ((c - 0x4E00) % 20 == 19) {
                glLoadIdentity();
                drawText(text, true);
                text.clear();
            }
        }
        finish();
    }
    OutlineFontStats stats = outlineFontStats();
    state.counters["glyph_MiB"] = double(stats.glyphBytes) / (1 << 20);
    state.counters["glyphs_kept"] = double(stats.glyphs);
    state.counters["text_MiB"] = double(stats.textBytes) / (1 << 20);
    state.counters["texts_kept"] = double(stats.texts);
    state.counters["resident_growth_MiB"] = double(residentKiB() - before) / 1024;
    releaseOutlineFont();
    createOutlineFont();
}
BENCHMARK(BM_GlyphCacheAfter20000Characters)->Unit(benchmark::kMillisecond)->Iterations(1);

// A slideshow over loopback from a photo host that answers after 500 ms: every
// frame timed once the tag is in, the longest and the median reported. The
// next photo downloads and decodes in the background; its upload is spread.
void BM_SlideshowFrames(benchmark::State& state) {
    BenchServer server(500);
    BenchCache cache;
    std::string one = fixtureText("pictures/photo_1024x768.jpg");
    server.server.Get("/one.jpg", [&](const httplib::Request&, httplib::Response& r) { r.set_content(one, "image/jpeg"); });
    std::string feed = fixtureText("feeds/photos_sky.xml");
    for (std::size_t at; (at = feed.find("PICTURE_BASE/two_m.jpg")) != std::string::npos;) feed.replace(at, 22, "PICTURE_BASE/one_m.jpg");
    for (std::size_t at; (at = feed.find("PICTURE_BASE")) != std::string::npos;) feed.replace(at, 12, server.url(""));
    // Only the two items with pictures, so the show never halts.
    feed.erase(feed.find("<item>\n\t\t\t<title>Text only"), feed.find("</channel>") - feed.find("<item>\n\t\t\t<title>Text only"));
    server.server.Get("/services/feeds/photos_public.gne", [&](const httplib::Request&, httplib::Response& r) { r.set_content(feed, "text/xml"); });
    setEnvironment("TARVO_PHOTO_FEED_HOST", server.url("").c_str());
    std::string dir = scratch("tarvo-bench-photo");
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/tarvo_feeds.txt") << "[FLICKR_RSS:populartags]\nsky\n";
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::vector<double> frames;
    for (auto _ : state) {
        cache.fresh();
        InitContent();
        saver.shows.setModeFactory(makeDisplayMode);
        saver.shows.first().modeOverride = kPhotoModeType;
        saver.shows.first().startUp();
        saver.shows.first().startCurrentMode();
        if (!renderUntilLoaded()) state.SkipWithError("the tag did not load");
        frames.clear();
        for (int i = 0; i < 1500; ++i) {
            auto begin = std::chrono::steady_clock::now();
            saver.shows.first().render();
            finish();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        }
        saver.shows.first().shutDown();
    }
    std::sort(frames.begin(), frames.end());
    state.counters["longest_ms"] = frames.back();
    state.counters["median_ms"] = frames[frames.size() / 2];
    // The longest frames are the first upload into each slide's texture, whose
    // storage is made then; later photos of the same size refill it.
    state.counters["third_longest_ms"] = frames[frames.size() - 3];
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
    setEnvironment("TARVO_PHOTO_FEED_HOST", nullptr);
}
BENCHMARK(BM_SlideshowFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

// The slideshow on a folder of the user's: arg 0, four photos of 12 megapixels
// (4000 x 3000, as a phone takes them), every frame timed once the folder's
// card is up, the longest and the median reported; arg 1, 100 000 pictures
// (hard links to one small photo, in 100 folders): how long from the mode's
// start to the first photo shown, and the bytes of the path list then and
// once the whole folder is listed.
void BM_FolderSlideshow(benchmark::State& state) {
    const bool many = state.range(0) == 1;
    const std::string dir = scratch("tarvo-bench-folder");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/photos");
    if (many) {
        const std::string photo = fixtureText("pictures/photo_240x180.jpg");
        for (int f = 0; f < 100; ++f) {
            // A file system allows some tens of thousands of links to one file: one photo a folder.
            const std::string folder = dir + "/photos/" + std::to_string(2000 + f) + "-summer";
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "/IMG_10000.jpg", std::ios::binary) << photo;
            for (int i = 1; i < 1000; ++i)
                std::filesystem::create_hard_link(folder + "/IMG_10000.jpg", folder + "/IMG_" + std::to_string(10000 + i) + ".jpg");
        }
    } else {
        const char* colours[] = {"#204080-#e0a060", "#103010-#90d070", "#402040-#f0c0e0", "#000000-#ffffff"};
        for (int i = 0; i < 4; ++i) {
            const std::string command = "convert -size 4000x3000 gradient:'" + std::string(colours[i]) +
                                        "' -attenuate 0.4 +noise Uniform -quality 90 " + dir + "/photos/p" +
                                        std::to_string(i) + ".jpg";
            if (std::system(command.c_str()) != 0) state.SkipWithError("ImageMagick's convert made no photo");
        }
    }
    std::ofstream(dir + "/tarvo_feeds.txt") << "[FLICKR_RSS:populartags]\n" << dir << "/photos\n";
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::vector<double> frames;
    for (auto _ : state) {
        InitContent();
        saver.shows.setModeFactory(makeDisplayMode);
        saver.shows.first().modeOverride = kPhotoModeType;
        saver.shows.first().startUp();
        const auto start = std::chrono::steady_clock::now();
        saver.shows.first().startCurrentMode();
        if (!renderUntilLoaded(60000)) state.SkipWithError("the folder did not load");
        if (many) state.counters["loaded_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        auto& mode = *static_cast<FLICKR_Mode*>(saver.shows.first().currentMode());
        if (many) {
            while (!(mode.showsPicture() && mode.pictureReady()) &&
                   std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
                saver.shows.first().render();
                finish();
            }
            state.counters["first_photo_ms"] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const FolderPhotos& folder = *mode.loadedSources().at(0).folder;
            state.counters["listed_at_first_photo"] = static_cast<double>(folder.size());
            for (int i = 0; i < 100000 && !folder.done(); ++i) {
                saver.shows.first().render();
                finish();
            }
            state.counters["listed"] = static_cast<double>(folder.size());
            state.counters["list_MiB"] = folder.heapBytes() / 1048576.0;
        } else {
            frames.clear();
            // TARVO_BENCH_FRAMES names a file that gets each frame's time and what it showed.
            const char* dump = std::getenv("TARVO_BENCH_FRAMES");
            std::ofstream log;
            if (dump) log.open(dump);
            for (int i = 0; i < 3000; ++i) {
                auto begin = std::chrono::steady_clock::now();
                saver.shows.first().render();
                finish();
                frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
                if (log) {
                    const PhotoSlideView& view = mode.slideView();
                    log << i << ' ' << frames.back() << " title " << view.frame().title << " slide " << view.frame().slide
                        << " shown " << view.frame().slideShown << " kept " << !view.frame().stillKey.empty() << " loading "
                        << mode.slideLoading() << " copy " << view.photoCopyFrame().kept() << " backdrop "
                        << view.backdropFrame().kept() << '\n';
                }
            }
        }
        saver.shows.first().shutDown();
    }
    if (!many && !frames.empty()) {
        const double longest = *std::max_element(frames.begin(), frames.end());
        std::sort(frames.begin(), frames.end());
        state.counters["longest_ms"] = longest;
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["longest_to_median"] = longest / frames[frames.size() / 2];
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FolderSlideshow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
#ifndef _WIN32
// Peak resident memory of the real program in each mode: a child process
// renders 900 frames offscreen (the photo mode over loopback) and the kernel
// reports its high-water mark.
void reportPeakMemory() {
    BenchServer server;
    std::string one = fixtureText("pictures/photo_1024x768.jpg");
    server.server.Get("/one.jpg", [&](const httplib::Request&, httplib::Response& r) { r.set_content(one, "image/jpeg"); });
    std::string feed = fixtureText("feeds/photos_sky.xml");
    for (std::size_t at; (at = feed.find("PICTURE_BASE")) != std::string::npos;) feed.replace(at, 12, server.url(""));
    for (std::size_t at; (at = feed.find("two_m.jpg")) != std::string::npos;) feed.replace(at, 9, "one_m.jpg");
    server.server.Get("/services/feeds/photos_public.gne", [&](const httplib::Request&, httplib::Response& r) { r.set_content(feed, "text/xml"); });
    std::string dir = scratch("tarvo-bench-memory");
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/news.xml") << fixtureText("feeds/news.xml");
    std::ofstream(dir + "/tarvo_feeds.txt") << "[RSS:feeds]\nNews;news.xml\n[FLICKR_RSS:populartags]\nsky\n";
    std::string host = server.url("");
    const char* names[] = {"default", "RSS", "photo"};
    for (int mode = 0; mode < 3; ++mode) {
        pid_t child = fork();
        if (child == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            setenv("TARVO_PHOTO_FEED_HOST", host.c_str(), 1);
            setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
            std::string modeText = std::to_string(mode);
            execl(TARVO_PROGRAM, "tarvo", "--snapshot", "/dev/null", "--frames", "900", "--size", "1024x768", "--mode",
                  modeText.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        std::printf("peak memory, %s mode: %.1f MiB\n", names[mode], usage.ru_maxrss / 1024.0);
    }
    std::filesystem::remove_all(dir);
}
#endif
}  // namespace

int main(int argc, char** argv) {
    setSettingsReadOnly(true);
    platform::WindowRequest request;
    request.kind = platform::WindowKind::Offscreen;
    request.width = kWidth;
    request.height = kHeight;
    std::string why;
    if (!platform::openWindow(request, why) || !platform::createContext()) {
        std::fprintf(stderr, "tarvo_bench: no OpenGL: %s\n", why.c_str());
        return 1;
    }
    resizeView(kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    createOutlineFont();
    saver.shows.first().createContextObjects();
    benchmark::Initialize(&argc, argv);
#ifndef _WIN32
    if (std::getenv("TARVO_BENCH_MEMORY")) reportPeakMemory();
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::closeWindow();
    return 0;
}
