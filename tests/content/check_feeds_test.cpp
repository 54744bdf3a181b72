// `tarvo --check-feeds`: one line per feed and tag, and the exit status.
#include "content/check_feeds.h"
#include "temp_dir.h"
#include "test_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
// Runs the feed check on a list written for the occasion and compares the report it prints and the
// status it gives. Each test makes a temporary directory current and writes tarvo_feeds.txt there
// under its bare name, which has to happen before the check runs. The helper lets checkFeeds print
// to a temporary file, reads the report back and hands the status out through its argument. Where
// tags are looked up, an environment variable sends the requests to a loopback address and is
// cleared afterwards.
std::string run(int& status) {
    std::FILE* out = std::tmpfile();
    status = checkFeeds(out);
    // C wants a repositioning between writing and reading one stream; this one also goes back to
    // the report's first byte.
    std::rewind(out);
    std::string text;
    // The report may be longer than the buffer: 5000 bytes come as 4096 and 904, and a read of 0
    // ends the loop.
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, got);
    std::fclose(out);
    return text;
}

TEST(CheckFeeds, ReportsEachSourceAndSucceedsWhenOneLoads) {
    TestServer server;
    server.serve("/news.xml", fixture("feeds/news.xml"));
    server.serve("/services/feeds/photos_public.gne", fixture("feeds/photos_sky.xml"));
    server.server.Get("/gone.xml", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    // The tag in the list is looked up at this host. The variable belongs to the whole process, so
    // it is cleared as soon as the report is in, before anything is asserted.
    setEnvironment("TARVO_PHOTO_FEED_HOST", server.url("").c_str());
    TempDir dir;
    CurrentDir here(dir.path());
    std::ofstream("tarvo_feeds.txt") << "[RSS:feeds]\nNews;" << server.url("/news.xml") << "\nGone;"
                                     << server.url("/gone.xml") << "\n[FLICKR_RSS:populartags]\nsky\n";
    int status = -1;
    std::string text = run(status);
    setEnvironment("TARVO_PHOTO_FEED_HOST", nullptr);
    // Gone answers 404 and still the status is 0: one source that loads is enough.
    EXPECT_EQ(status, 0);
    EXPECT_NE(text.find("feed News <" + server.url("/news.xml") + ">: OK, 3 items, first: \"Caf\xC3\xA9 opens on the corner\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("feed Gone <" + server.url("/gone.xml") + ">: failed (HTTP 404)"), std::string::npos) << text;
    EXPECT_NE(text.find("photos sky: OK, 3 items"), std::string::npos) << text;
}

TEST(CheckFeeds, PrintsTitlesOfEveryScriptInUtf8) {
    struct Case {
        const char *name, *file, *title;
    };
    const Case cases[] = {
        {"Cyrillic", "cyrillic.xml", "Москва встречает первый снег"},
        {"Greek", "greek.xml", "Η Αθήνα υποδέχεται τον χειμώνα"},
        {"Arabic", "arabic.xml", "مرحبا بالعالم في نشرة اليوم"},
        {"Hebrew", "hebrew.xml", "שלום עולם מהמהדורה של היום"},
        {"Japanese", "japanese.xml", "東京で初雪を観測しました"},
        {"Atom", "atom_blog.xml", "Café notes"},
        {"Podcast", "podcast.xml", "Episode 12: The name"},
        {"References", "references.xml", "Price $4300 for 1930ft2"},
    };
    TestServer server;
    TempDir dir;
    CurrentDir here(dir.path());
    std::ofstream list("tarvo_feeds.txt");
    list << "[RSS:feeds]\n";
    for (const auto& c : cases) {
        server.serve(std::string("/") + c.file, fixture(std::string("feeds/") + c.file));
        list << c.name << ";" << server.url(std::string("/") + c.file) << "\n";
    }
    // The stream is still in scope, so its buffered lines must be put on disk before the check
    // reads the list.
    list.close();
    int status = -1;
    std::string text = run(status);
    EXPECT_EQ(status, 0);
    for (const auto& c : cases) {
        std::size_t line = text.find(std::string("feed ") + c.name + " <" + server.url(std::string("/") + c.file) + ">: OK, ");
        // Ends the test when the line is missing, since substr would throw on npos.
        ASSERT_NE(line, std::string::npos) << c.name << "\n" << text;
        std::string rest = text.substr(line, text.find('\n', line) - line);
        EXPECT_TRUE(rest.ends_with(std::string("first: \"") + c.title + "\"")) << rest;
    }
}

TEST(CheckFeeds, WithoutANetworkEveryLineSaysWhyAndTheStatusIsOne) {
    TempDir dir;
    CurrentDir here(dir.path());
    // Two feeds and two tags, split at the semicolon, make the four failures counted below.
    std::ofstream("tarvo_feeds.txt") << "[RSS:feeds]\nA;http://127.0.0.1:1/a.xml\nB;http://127.0.0.1:1/b.xml\n"
                                     << "[FLICKR_RSS:populartags]\nsky;food\n";
    setEnvironment("TARVO_PHOTO_FEED_HOST", "http://127.0.0.1:1");
    int status = -1;
    std::string text = run(status);
    setEnvironment("TARVO_PHOTO_FEED_HOST", nullptr);
    EXPECT_EQ(status, 1);
    int lines = 0;
    for (std::size_t at = 0; (at = text.find("failed (connection refused)", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 4) << text;
}
TEST(CheckFeeds, ReportsFoldersAndPictureFeedsWithTheirPictures) {
    TestServer server;
    server.serve("/pictures.xml", fixture("feeds/pictures_img.xml"));
    server.serve("/news.xml", fixture("feeds/news.xml"));
    TempDir dir;
    CurrentDir here(dir.path());
    std::filesystem::create_directories("photos/2026");
    // A phone's and the web's formats count too.
    const char* const endings[] = {".jpg", ".heic", ".webp", ".HEIF", ".png"};
    // The endings take turns, 247 files for each of the first four and 246 for .png, so one
    // unknown ending would spoil the total. The files lie a folder below the one listed and hold a
    // single x: the count goes by name.
    for (int i = 0; i < 1234; ++i) std::ofstream("photos/2026/p" + std::to_string(i) + endings[i % 5]) << "x";
    std::ofstream("photos/notes.txt") << "not a picture";
    std::filesystem::create_directories("other");
    std::ofstream("tarvo_feeds.txt") << "[FLICKR_RSS:populartags]\n" << dir.path() << "/photos;" << server.url("/pictures.xml")
                                     << ";" << dir.path() << "/other;" << dir.path() << "/missing;" << server.url("/news.xml") << "\n";
    int status = -1;
    const std::string text = run(status);
    EXPECT_EQ(status, 0);
    // The news document downloads well enough, but as a picture source it fails for having no
    // pictures.
    for (const std::string& line :
         {"photos " + dir.path() + "/photos: OK, 1 234 pictures\n",
          "photos <" + server.url("/pictures.xml") + ">: OK, 2 pictures, first: \"A nebula\"\n",
          "photos " + dir.path() + "/other: failed (no pictures)\n",
          "photos " + dir.path() + "/missing: failed (no such folder: " + dir.path() + "/missing)\n",
          "photos <" + server.url("/news.xml") + ">: failed (no pictures)\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}
}  // namespace
