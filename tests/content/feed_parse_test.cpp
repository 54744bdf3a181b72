// Feeds over a loopback server into the store: RSS and photo feeds shaped like
// the real ones, the 900-second cache, and documents that must add nothing.
#include "content/feed_content.h"
#include "content/feed_download.h"
#include "content/feed_parse.h"
#include "content/feed_list.h"
#include "content/feed_store.h"
#include "io/http.h"
#include "platform/testing.h"
#include "temp_dir.h"
#include "test_server.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <tuple>
#include <fstream>

namespace {
// Runs the path from a served document to the stored fields. A test typically registers a document
// on the loopback server, fetches it by FetchRssFeed or FetchPhotoFeed, and reads the store's
// current source or the FetchReport; loadFeed is called directly where no store is needed. The
// outcome also depends on process-wide state: the wall clock that ages cached documents, the HTTP
// limits and the photo host variable. The fixture fixes the first two beforehand and resets all
// three afterwards, and tests move the clock by hand instead of waiting.
class FeedParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitContent();
        // A fixed start, so a cached document's age is exactly what a test adds to 1000000.
        platform::testing::setWallClock(1000000);
        io::HttpLimits quick;
        // Short limits keep the endless /slow answer to about a second and a half.
        quick.totalTimeoutMs = 1500;
        quick.connectTimeoutMs = 1000;
        setDocumentHttpLimits(quick);
    }
    void TearDown() override {
        platform::testing::setWallClock(std::nullopt);
        setDocumentHttpLimits(io::HttpLimits{8u << 20});
        setEnvironment("TARVO_PHOTO_FEED_HOST", nullptr);
    }
    FeedStore& store() { return feeds; }
    // Returned by value, so tests index and change a copy and not the store.
    std::vector<FeedItem> items() { return store().CurrentSource().items; }
    FeedStore feeds;
    CacheHome cache;
    TestServer server;
};

TEST_F(FeedParseTest, RssItemsBecomeFieldsInUtf8) {
    server.serve("/news.xml", fixture("feeds/news.xml"), "application/rss+xml");
    ASSERT_TRUE(FetchRssFeed(feeds, "Loopback", server.url("/news.xml")));
    EXPECT_EQ(store().CurrentSource().name, "Loopback") << "the feed list's name, not the channel title";
    auto all = items();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0][ItemField::Title], "Caf\xC3\xA9 opens on the corner");
    EXPECT_EQ(all[0][ItemField::Link], "https://news.example/cafe");
    EXPECT_EQ(all[0][ItemField::Description], "The new caf\xC3\xA9 serves coffee & cake.");
    EXPECT_EQ(all[1][ItemField::Description], "Escaped markup here");
    EXPECT_EQ(all[2][ItemField::Title], "Third \xE2\x80\x9Cquoted\xE2\x80\x9D story");
    EXPECT_EQ(all[2][ItemField::Link], "javascript:alert(1)") << "kept as text; the mode decides what it opens";
}

TEST_F(FeedParseTest, DeclaredEncodingIsHonoured) {
    server.serve("/latin1.xml", fixture("feeds/latin1.xml"));
    ASSERT_TRUE(FetchRssFeed(feeds, "Latin", server.url("/latin1.xml")));
    // The literal is broken before the last e because e is a hex digit and would be taken into the
    // escape in front of it.
    EXPECT_EQ(items()[0][ItemField::Title], "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e");
    EXPECT_EQ(items()[0][ItemField::Description], "Na\xC3\xAFve");
}

TEST_F(FeedParseTest, PhotoFeedGivesPicturesAndParagraphs) {
    std::string feed = fixture("feeds/photos_sky.xml");
    server.serve("/services/feeds/photos_public.gne", feed, "application/rss+xml");
    // A bare host gets the https scheme in front; a value that brings its own scheme, as the
    // loopback address below does, is used as it stands. The variable is read at the call, so it
    // can change between the two checks.
    setEnvironment("TARVO_PHOTO_FEED_HOST", "photos.example");
    EXPECT_EQ(photoFeedUrl("sky"), "https://photos.example/services/feeds/photos_public.gne?tags=sky&format=rss_200")
        << "the service over https";
    setEnvironment("TARVO_PHOTO_FEED_HOST", server.url("").c_str());
    EXPECT_EQ(photoFeedUrl("sky"), server.url("/services/feeds/photos_public.gne?tags=sky&format=rss_200"));
    ASSERT_TRUE(FetchPhotoFeed(feeds, "sky"));
    auto all = feeds.CurrentSource().items;
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0][ItemField::Title], "Evening over the bay");
    EXPECT_EQ(all[0][ItemField::ImageUrl], "PICTURE_BASE/one.jpg") << "the _m is removed";
    EXPECT_EQ(all[0][ItemField::Description], "Clouds & light, caf\xC3\xA9 on the pier") << "accents kept";
    EXPECT_EQ(all[1][ItemField::ImageUrl], "PICTURE_BASE/two.jpg");
    // count() instead of indexing: operator[] would add the field and hide whether the parser had
    // set it.
    EXPECT_EQ(all[1].count(ItemField::Description), 0u) << "no third paragraph";
    EXPECT_EQ(all[2].count(ItemField::ImageUrl), 0u);
    EXPECT_EQ(all[2].count(ItemField::Description), 0u);
}

// "sky; night" keeps the tag " night"; it reaches the server escaped and loads.
TEST_F(FeedParseTest, TagsWithSpacesAndFeedAddressesWithSpacesLoad) {
    std::vector<std::string> asked;
    server.server.Get("/services/feeds/photos_public.gne", [&](const httplib::Request& request, httplib::Response& r) {
        // get_param_value returns the decoded value, so a leading blank seen here has survived
        // escaping and unescaping.
        asked.push_back(request.get_param_value("tags"));
        r.set_content(fixture("feeds/photos_sky.xml"), "text/xml");
    });
    server.serve("/news feed.xml", fixture("feeds/news.xml"));
    setEnvironment("TARVO_PHOTO_FEED_HOST", server.url("").c_str());
    TempDir dir;
    // readPopularTags and readFeedEntries take no path; making this folder current is what leads
    // them to the file written next.
    CurrentDir here(dir.path());
    std::ofstream("tarvo_feeds.txt") << "[RSS:feeds]\nSpaced ;  " << server.url("/news feed.xml") << " \n"
                                     << "[FLICKR_RSS:populartags]\nsky; night\n";
    const auto tags = readPopularTags();
    ASSERT_EQ(tags, (std::vector<std::string>{"sky", " night"}));
    for (const auto& tag : tags) EXPECT_TRUE(FetchPhotoFeed(feeds, tag)) << "'" << tag << "'";
    EXPECT_EQ(asked, (std::vector<std::string>{"sky", " night"}));
    const auto entries = readFeedEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].url, server.url("/news feed.xml")) << "trimmed";
    FetchReport report;
    // The blank inside the address remains after trimming, so the request has to escape it for the
    // server to find the document.
    EXPECT_TRUE(FetchRssFeed(feeds, entries[0].name, entries[0].url, &report)) << report.error;
}

TEST_F(FeedParseTest, PictureAddressRules) {
    // The _m goes when it stands right before the last dot with a name in front: a_m.b_m.png loses
    // the second one alone, x_m has no dot and stays, and _mx.jpg has another letter before the
    // dot.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b_m.jpg", "a/b.jpg"}, {"a/bm.jpg", "a/bm.jpg"}, {".jpg", ".jpg"}, {"_.jpg", "_.jpg"},
        {"x_m", "x_m"},           {"_mx.jpg", "_mx.jpg"},   {"a_m.b_m.png", "a_m.b.png"},
    };
    server.server.Get("/services/feeds/photos_public.gne", [&](const httplib::Request& request, httplib::Response& r) {
        // The tag is the index of the case, which also gives each round an address of its own, so
        // no cached document answers for another.
        const auto& src = cases[std::stoul(request.get_param_value("tags"))].first;
        r.set_content("<rss><channel><item><description>&lt;img src=&quot;" + src +
                          "&quot; /&gt;</description></item></channel></rss>",
                      "text/xml");
    });
    setEnvironment("TARVO_PHOTO_FEED_HOST", server.url("").c_str());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(FetchPhotoFeed(feeds, std::to_string(i))) << cases[i].first;
        feeds.NextItem();
        EXPECT_EQ(feeds.CurrentItem()[ItemField::ImageUrl], cases[i].second) << cases[i].first;
    }
}

TEST_F(FeedParseTest, OneUrlUnderTwoNamesDownloadsOnce) {
    server.serve("/news.xml", fixture("feeds/news.xml"));
    ASSERT_TRUE(FetchRssFeed(feeds, "One", server.url("/news.xml")));
    ASSERT_TRUE(FetchRssFeed(feeds, "Two", server.url("/news.xml")));
    // The cache goes by address and the store by name: one request, two sources.
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(store().SourceCount(), 2);
    EXPECT_EQ(store().CurrentSource().name, "Two") << "the last fetch's source is current";
}

TEST_F(FeedParseTest, SameNameTwiceRestartsTheSource) {
    server.serve("/news.xml", fixture("feeds/news.xml"));
    server.serve("/latin1.xml", fixture("feeds/latin1.xml"));
    ASSERT_TRUE(FetchRssFeed(feeds, "Same", server.url("/news.xml")));
    ASSERT_TRUE(FetchRssFeed(feeds, "Same", server.url("/latin1.xml")));
    EXPECT_EQ(store().SourceCount(), 1);
    // One item and not 3 + 1 = 4: the second fetch replaces what the source held instead of adding
    // to it.
    EXPECT_EQ(items().size(), 1u);
}

TEST_F(FeedParseTest, DocumentsAreKeptFor900Seconds) {
    server.serve("/news.xml", fixture("feeds/news.xml"));
    ASSERT_TRUE(FetchRssFeed(feeds, "A", server.url("/news.xml")));
    // The limit is inclusive: an age of exactly 900 still counts as fresh.
    platform::testing::setWallClock(1000000 + 900);
    ASSERT_TRUE(FetchRssFeed(feeds, "A", server.url("/news.xml")));
    EXPECT_EQ(server.requests, 1) << "900 seconds later: reused";
    platform::testing::setWallClock(1000000 + 901);
    ASSERT_TRUE(FetchRssFeed(feeds, "A", server.url("/news.xml")));
    EXPECT_EQ(server.requests, 2) << "901 seconds later: loaded again";
}

TEST_F(FeedParseTest, AFailedReloadUsesTheLastGoodCopyForSevenDays) {
    bool up = true;
    server.server.Get("/flaky.xml", [&](const httplib::Request&, httplib::Response& r) {
        if (up) r.set_content(fixture("feeds/news.xml"), "text/xml");
        else r.status = 503;
    });
    ASSERT_TRUE(FetchRssFeed(feeds, "F", server.url("/flaky.xml")));
    up = false;
    // 1000 seconds is past the cache's 900, so a download is tried, fails with 503, and the saved
    // copy steps in.
    platform::testing::setWallClock(1000000 + 1000);
    FetchReport report;
    ASSERT_TRUE(FetchRssFeed(feeds, "F", server.url("/flaky.xml"), &report)) << report.error;
    EXPECT_EQ(report.origin.kind, io::Origin::SavedStale);
    EXPECT_EQ(report.origin.savedAt, 1000000);
    EXPECT_EQ(report.origin.networkError, "HTTP 503");
    EXPECT_EQ(items().size(), 3u);

    // Seven days are 604800 seconds, counted from the download at 1000000; using the stale copy in
    // between did not make it newer.
    platform::testing::setWallClock(1000000 + 7 * 24 * 3600 + 1);
    EXPECT_FALSE(FetchRssFeed(feeds, "F", server.url("/flaky.xml"), &report));
    EXPECT_EQ(report.error, "HTTP 503") << "a copy older than seven days is not used";
}

TEST_F(FeedParseTest, DocumentsThatAddNothing) {
    server.serve("/html", "<html><body>not a feed", "text/html");
    server.serve("/empty", "");
    server.server.Get("/404", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    server.server.Get("/500", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
    server.server.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("text/xml", [](size_t, httplib::DataSink& sink) {
            // A byte every 400 ms without end keeps the connection busy, so an idle limit would
            // not stop it; the total of 1500 ms does, after about three bytes.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            sink.write("<", 1);
            return true;
        });
    });
    server.server.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
        // Well-formed XML of 9 MiB, so its size is what has to refuse it.
        r.set_content("<rss>" + std::string(9u << 20, ' ') + "</rss>", "text/xml");
    });
    // A local file is accepted from the feed list but not from a server: a redirect must not turn
    // a download into a read of the disk.
    server.server.Get("/to-file", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
    server.server.Get("/loop", [&](const httplib::Request&, httplib::Response& r) { r.set_redirect(server.url("/loop")); });
    struct Case {
        std::string path, error;
    };
    const Case cases[] = {
        {"/html", "not XML"},     {"/empty", "empty document"},
        {"/404", "HTTP 404"},     {"/500", "HTTP 500"},
        {"/slow", "timed out"},    {"/huge", "larger than"}, {"/to-file", "address not http or https"},
        {"/loop", "too many redirects"},
    };
    for (const auto& c : cases) {
        FetchReport report;
        EXPECT_FALSE(FetchRssFeed(feeds, "Bad", server.url(c.path), &report)) << c.path;
        // The error is matched by a part of its text. The source count below stays at zero through
        // the whole loop, so one failed fetch that left a source behind would show.
        EXPECT_NE(report.error.find(c.error), std::string::npos) << c.path << ": " << report.error;
        EXPECT_EQ(store().SourceCount(), 0) << c.path;
    }
}

TEST_F(FeedParseTest, EntitiesAreNeverExpandedOrFetched) {
    server.serve("/laughs.xml", fixture("feeds/laughs.xml"));
    server.serve("/xxe.xml", fixture("feeds/xxe.xml"));
    // Each loads its one item, the entity never expanded and the file never
    // read: the bomb's document is refused as XML and read again in recovery,
    // where its undeclared reference stays as the text it is.
    const std::tuple<const char*, std::string, std::string> cases[] = {{"/laughs.xml", "&i;", "laughs"},
                                                                       {"/xxe.xml", "", "x"}};
    // An empty expected title is met by an empty field and by an absent one alike, since indexing
    // yields an empty string for both; the description shows that the item itself was read.
    for (const auto& [path, title, description] : cases) {
        feeds.ClearSources();
        FetchReport report;
        ASSERT_TRUE(FetchRssFeed(feeds, "E", server.url(path), &report)) << path << ": " << report.error;
        ASSERT_EQ(items().size(), 1u) << path;
        auto item = items()[0];
        EXPECT_EQ(item[ItemField::Title], title) << path;
        EXPECT_EQ(item[ItemField::Description], description) << path;
    }
}

TEST_F(FeedParseTest, LocalFilesFromTheFeedListLoad) {
    TempDir dir;
    std::ofstream(dir.file("local.xml")) << fixture("feeds/news.xml");
    ASSERT_TRUE(FetchRssFeed(feeds, "Path", dir.file("local.xml")));
    // The same file by plain path and by file address; the three items counted are those of this
    // second fetch, now the current source.
    ASSERT_TRUE(FetchRssFeed(feeds, "Url", "file://" + dir.file("local.xml")));
    EXPECT_EQ(items().size(), 3u);
    FetchReport report;
    EXPECT_FALSE(FetchRssFeed(feeds, "None", "", &report));
    EXPECT_FALSE(FetchRssFeed(feeds, "Gone", dir.file("missing.xml"), &report));
}

TEST_F(FeedParseTest, TenThousandItemsKeepTheFirstThousand) {
    std::string feed = "<rss><channel>";
    for (int i = 0; i < 10000; ++i) feed += "<item><title>t" + std::to_string(i) + "</title><description>d</description></item>";
    feed += "</channel></rss>";
    server.serve("/many.xml", feed);
    ASSERT_TRUE(FetchRssFeed(feeds, "Many", server.url("/many.xml")));
    EXPECT_EQ(store().ItemCount(), 1000);
    EXPECT_EQ(items().front()[ItemField::Title], "t0");
    EXPECT_EQ(items().back()[ItemField::Title], "t999") << "the first thousand, in document order";
    // A document cut short is read again in recovery mode, and keeps what it yields.
    server.serve("/broken.xml", feed.substr(0, feed.size() - 20));
    FetchReport report;
    // Cutting 20 bytes takes the 16 of the two closing tags and 4 more from the end of the last
    // item, so a strict parse fails; the items before the cut still fill the cap of 1000.
    EXPECT_TRUE(FetchRssFeed(feeds, "Broken", server.url("/broken.xml"), &report)) << report.error;
    EXPECT_EQ(store().ItemCount(), 1000);
}

// libxml2's recovering read passes CDATA bytes through unchecked; what the
// store gets is UTF-8 all the same, a bad byte becoming U+FFFD.
TEST_F(FeedParseTest, ARecoveredDocumentGivesValidUtf8) {
    // 0x8F has no Windows-1252 character, so that reading fails as well.
    server.serve("/bytes.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss><channel><item><title>T</title>"
                               "<description><![CDATA[\xc4\x8f\xc1\xac b]]></description></item><item><title>cut");
    FetchReport report;
    // The text ends inside the second title, which makes the strict parse fail and brings on the
    // recovering one.
    ASSERT_TRUE(FetchRssFeed(feeds, "Bytes", server.url("/bytes.xml"), &report)) << report.error;
    ASSERT_FALSE(items().empty());
    EXPECT_EQ(items().front()[ItemField::Title], "T");
    // C4 8F is a valid pair and stays. C1 can never begin a UTF-8 sequence and AC cannot stand
    // alone, so each becomes EF BF BD.
    EXPECT_EQ(items().front()[ItemField::Description], "\xc4\x8f\xef\xbf\xbd\xef\xbf\xbd b");
}

// 8 MiB of "<item/>" is 1.2 million items: loaded in a child process, whose
// peak memory shows that no more than 64 MiB is ever held for it.
TEST_F(FeedParseTest, AMillionEmptyItemsStayWithinTheBudget) {
#ifdef _WIN32
    GTEST_SKIP() << "measures a child process made by fork(), which Windows lacks";
#else
    TempDir dir;
    std::string feed = "<rss><channel>";
    while (feed.size() < (8u << 20) - 64) feed += "<item/>";
    // The loop stops within 64 bytes of 8 MiB; the last item passes that mark by at most 6 bytes
    // and the closing tags add 16, so the file stays under 8 MiB.
    feed += "</channel></rss>";
    std::ofstream(dir.file("million.xml"), std::ios::binary) << feed;
    // Swapping with an empty string gives the memory back, where clear() may keep it; 8 MiB still
    // held at the fork could raise the starting peak and hide part of the growth.
    std::string().swap(feed);
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    // A process's peak memory never falls, so one that has run other tests could already stand
    // above what this load needs; the child is measured from its own starting point.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long before = usage.ru_maxrss;
        LoadedFeed loaded = loadFeed(dir.file("million.xml"), FeedKind::Articles);
        getrusage(RUSAGE_SELF, &usage);
        long result[2] = {static_cast<long>(loaded.items.size()), usage.ru_maxrss - before};
        // _exit skips exit handlers and stdio flushing, so the child neither runs the test
        // program's shutdown nor prints its buffered output a second time.
        if (write(channel[1], result, sizeof result) != static_cast<ssize_t>(sizeof result)) _exit(2);
        _exit(0);
    }
    // Only the child writes: a child that dies gives the reader an end, not a wait.
    close(channel[1]);
    long result[2] = {};
    const ssize_t got = read(channel[0], result, sizeof result);
    waitpid(child, nullptr, 0);
    close(channel[0]);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof result)) << "the child ended without an answer";
    EXPECT_EQ(result[0], 1000) << "the first thousand items kept";
    // ru_maxrss counts KiB on Linux, so 64 * 1024 is 64 MiB.
    EXPECT_LE(result[1], 64 * 1024) << "peak growth in KiB";
    std::printf("8 MiB of empty items: peak growth %ld KiB\n", result[1]);
#endif
}

TEST_F(FeedParseTest, AtomEntriesGiveTitleAlternateLinkAndSummaryElseContent) {
    server.serve("/atom.xml", fixture("feeds/atom_blog.xml"));
    FetchReport report;
    // The same call serves RSS and Atom: the format is told from the document, not by the caller.
    ASSERT_TRUE(FetchRssFeed(feeds, "Blog", server.url("/atom.xml"), &report)) << report.error;
    auto all = items();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0][ItemField::Title], "Caf\xC3\xA9 notes") << "html titles lose their markup, their entities decoded";
    EXPECT_EQ(all[0][ItemField::Link], "https://blog.example/cafe") << "the alternate link, not the edit link";
    EXPECT_EQ(all[0][ItemField::Description], "A short summary of it.");
    EXPECT_EQ(all[1][ItemField::Title], "Second post");
    EXPECT_EQ(all[1][ItemField::Link], "https://blog.example/second") << "a link without rel is the alternate one";
    EXPECT_EQ(all[1][ItemField::Description], "Only content here.") << "no summary: the content";
}

// As feed readers take them: a root "feed" that forgot Atom's namespace, and
// a document that is one Atom entry.
TEST_F(FeedParseTest, AtomWithoutItsNamespaceAndASingleEntryAreRead) {
    const std::string entry =
        "<entry><title>One entry</title><link href=\"https://blog.example/one\"/><summary>Just this.</summary></entry>";
    // In the second case substr(7) drops the plain opening tag, 7 characters long, so that one
    // declaring the namespace can take its place.
    const struct {
        const char* name;
        std::string document;
        std::vector<std::string> titles;
    } cases[] = {
        {"no namespace", "<?xml version=\"1.0\"?><feed><title>Blog</title>" + entry +
                             "<entry><title>Two</title></entry></feed>", {"One entry", "Two"}},
        {"one entry", "<entry xmlns=\"http://www.w3.org/2005/Atom\">" + entry.substr(7), {"One entry"}},
        {"one entry, no namespace", entry, {"One entry"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new path for each case, since the cache would answer a repeated address with the
        // earlier document.
        const std::string path = "/doc" + std::to_string(++n) + ".xml";
        server.serve(path, c.document);
        const LoadedFeed feed = loadFeed(server.url(path), FeedKind::Articles);
        ASSERT_TRUE(feed.ok) << c.name << ": " << feed.error;
        std::vector<std::string> titles;
        // at() works on a const item and throws if the title is absent, so a lost field fails the
        // test instead of reading as empty.
        for (const FeedItem& item : feed.items) titles.push_back(item.at(ItemField::Title));
        EXPECT_EQ(titles, c.titles) << c.name;
        EXPECT_EQ(feed.items[0].at(ItemField::Link), "https://blog.example/one") << c.name;
        EXPECT_EQ(feed.items[0].at(ItemField::Description), "Just this.") << c.name;
    }
    server.serve("/other.xml", "<feed xmlns=\"urn:not-atom\"><entry><title>x</title></entry></feed>");
    // A root called feed passes with no namespace or with Atom's, not with a foreign one; such a
    // document is parsed and then fails for want of items.
    EXPECT_EQ(loadFeed(server.url("/other.xml"), FeedKind::Articles).error, "no items") << "another language's feed";
}

TEST_F(FeedParseTest, ReferencesAreDecodedInTitlesAndDescriptions) {
    server.serve("/refs.xml", fixture("feeds/references.xml"));
    ASSERT_TRUE(FetchRssFeed(feeds, "Refs", server.url("/refs.xml")));
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0][ItemField::Title], "Price $4300 for 1930ft2") << "escaped markup in a title is never shown";
    // The no-break space U+00A0 stays itself and is not folded into a plain blank.
    EXPECT_EQ(items()[0][ItemField::Description], "Don\u2019t miss it \u2014 really\u00A0soon \u2019quoted\u2019");
}

TEST_F(FeedParseTest, PodcastSubtitlesDoNotReplaceTheTitleAndRss10Works) {
    server.serve("/podcast.xml", fixture("feeds/podcast.xml"));
    server.serve("/rdf.xml", fixture("feeds/rdf.xml"));
    ASSERT_TRUE(FetchRssFeed(feeds, "Pod", server.url("/podcast.xml")));
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0][ItemField::Title], "Episode 12: The name");
    EXPECT_EQ(items()[0][ItemField::Description], "What the episode is about.");
    // RSS 1.0 puts its items beside the channel, not inside it, so the search for items cannot
    // rely on that parent.
    ASSERT_TRUE(FetchRssFeed(feeds, "RDF", server.url("/rdf.xml")));
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0][ItemField::Title], "First RDF item");
    EXPECT_EQ(items()[0][ItemField::Link], "https://rdf.example/1");
}

TEST_F(FeedParseTest, SloppyXmlThatFeedReadersShowLoads) {
    struct Case {
        const char* path;
        std::string body;
        std::string title;
    };
    // An XML declaration must be the first thing in a document, so the leading blanks break the
    // first case. In the second, the byte E9 before a tag is not valid UTF-8 and is read as
    // one-byte text instead. XML itself defines just amp, lt, gt, apos and quot, so nbsp is
    // unknown without a declaration.
    const Case cases[] = {
        {"/blank-first", "\n\n  <?xml version=\"1.0\"?><rss><item><title>Blank</title></item></rss>", "Blank"},
        {"/latin1-says-utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss><item><title>Caf\xE9</title></item></rss>",
         "Caf\xC3\xA9"},
        {"/undeclared-nbsp", "<?xml version=\"1.0\"?><rss><item><title>A&nbsp;B</title></item><item><title>C</title></item></rss>",
         ""},
    };
    for (const auto& c : cases) {
        server.serve(c.path, c.body);
        FetchReport report;
        EXPECT_TRUE(FetchRssFeed(feeds, "Sloppy", server.url(c.path), &report)) << c.path << ": " << report.error;
        if (!c.title.empty()) {
            EXPECT_EQ(items()[0][ItemField::Title], c.title) << c.path;
        }
    }
    // Fetching under the same name restarts the source, so nothing of the earlier cases is
    // counted.
    ASSERT_EQ(items().size(), 2u) << "both items of the last one";
    // B is a hex digit, so the literal is split to keep it out of the escape.
    EXPECT_EQ(items()[0][ItemField::Title], "A\xC2\xA0" "B") << "the undeclared &nbsp; read as the character it names";
}

TEST_F(FeedParseTest, AnEncodingNobodyKnowsFailsTheFeedWithItsName) {
    server.serve("/klingon.xml", "<?xml version=\"1.0\" encoding=\"x-klingon\"?><rss><item><title>Caf\xE9</title></item></rss>");
    FetchReport report;
    // The feed fails rather than being read in a guessed encoding, unlike one that wrongly
    // declares UTF-8, which is read again.
    EXPECT_FALSE(FetchRssFeed(feeds, "Odd", server.url("/klingon.xml"), &report));
    EXPECT_EQ(report.error, "unknown encoding \"x-klingon\"");
}

TEST_F(FeedParseTest, ChildNamesMatchByWhatTheyContain) {
    // Names match without regard to case, so TITLE is exact. media:subtitle and LinkTitle contain
    // the word title but lose to it, and comments_link supplies the address. Markup escaped in the
    // description is removed along with the blanks before it.
    server.serve("/names.xml",
                 "<rss xmlns:media='m' xmlns:atom='a'><item>\n"
                 "<TITLE>upper</TITLE><media:subtitle>sub</media:subtitle>\n"
                 "<atom:link href='x'/><LinkTitle>both</LinkTitle><comments_link>c</comments_link>\n"
                 "<description>  &lt;b&gt;d&lt;/b&gt;</description><other>o</other></item>\n"
                 "<item><title><!-- not text --></title><description><b>an element</b></description></item></rss>");
    ASSERT_TRUE(FetchRssFeed(feeds, "N", server.url("/names.xml")));
    auto all = items();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0][ItemField::Title], "upper") << "the exact name wins over names that merely contain the word";
    EXPECT_EQ(all[0][ItemField::Link], "c") << "atom:link has no text and sets nothing";
    EXPECT_EQ(all[0][ItemField::Description], "d");
    // A comment and a child element give these fields no text, so both stay unset. all[1] must not
    // be indexed before this check, as that would add a field.
    EXPECT_EQ(all[1].size(), 0u) << "an item with no field is still added";
}
}  // namespace
