// tarvo_bench: the speed figures of the saver on this machine's OpenGL
// (Mesa's software renderer when there is no GPU), offscreen at 1024x768.
//
//   build/bench/tarvo_bench [--benchmark_filter=...]
#include "feed_content.h"
#include "feed_fetch.h"
#include "feed_store.h"
#include "gl_context.h"
#include "markup_cleaning.h"
#include "gl_layer.h"
#include "key_table.h"
#include "mode_factory.h"
#include "null_mode.h"
#include "outline_font.h"
#include "picture_loader.h"
#include "platform.h"
#include "settings_store.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace {
constexpr int kWidth = 1024, kHeight = 768;

void finish() {
    glFinish();
}

void BM_CreateOutlineFont(benchmark::State& state) {
    for (auto _ : state) {
        GLuint previous = outlineFont.fontBase;
        createOutlineFont();
        glDeleteLists(previous, 256);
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
    loader.setFilter(Linear);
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
    glEnable(GL_TEXTURE_2D);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glBindTexture(GL_TEXTURE_2D, background.textureId);
        glTranslatef(0, 0, -80);
        glColor3f(0.3451f, 0.3412f, 0.4078f);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(-45, -35, 1);
        glTexCoord2f(1, 0);
        glVertex3f(45, -35, 1);
        glTexCoord2f(1, 1);
        glVertex3f(45, 35, 1);
        glTexCoord2f(0, 1);
        glVertex3f(-45, 35, 1);
        glEnd();
        finish();
    }
    glDisable(GL_TEXTURE_2D);
    loader.deleteTexture(background);
}
BENCHMARK(BM_MinimalFrame)->Unit(benchmark::kMillisecond);

// One frame of the default mode through the layer; arg 0: plain, 1: help and rings on.
void BM_DefaultModeFrame(benchmark::State& state) {
    theLayer().setModeFactory(makeDisplayMode);
    theLayer().modeOverride = kDefaultModeType;
    theLayer().startUp();
    theLayer().startCurrentMode();
    auto* mode = static_cast<NULL_Mode*>(theLayer().currentMode());
    mode->helpShown = state.range(0) != 0;
    mode->drawbg = state.range(0) != 0;
    for (auto _ : state) {
        theLayer().render();
        finish();
    }
    theLayer().shutDown();
}
BENCHMARK(BM_DefaultModeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Parsing a feed of about 1 MB from a local file into the store.
void BM_ParseFeed1MB(benchmark::State& state) {
    std::string path = "/tmp/tarvo-bench-feed.xml";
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
        theFeedStore().ClearSources(1);
        if (!FetchRssFeed("Bench", 1, path)) state.SkipWithError("parse failed");
    }
    theFeedStore().ClearSources(1);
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
    theLayer().fadeList = glGenLists(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::closeWindow();
    return 0;
}
