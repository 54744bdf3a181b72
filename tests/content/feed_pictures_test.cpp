// Picture feeds: which picture each item shows, from media RSS, Atom with
// enclosures, and descriptions that only hold an <img>; items without a
// picture the saver can show (or with one on the local disk) are left out.
#include "content/feed_content.h"
#include "content/feed_download.h"
#include "content/feed_parse.h"
#include "content/feed_pictures.h"
#include "io/http.h"
#include "temp_dir.h"
#include "test_server.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
using Pictures = std::vector<std::pair<std::string, std::string>>;  // title, picture

// Puts fixture feeds on a test server, loads them as picture feeds and compares (title, picture)
// pairs in feed order, so a wrong picture, a wrongly kept item and a wrongly dropped one each
// fail. The server's own address is part of many expected values, because relative picture
// addresses are resolved against the address the feed came from. The last test needs no server and
// calls firstHtmlPicture directly.
class FeedPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitContent();
        io::HttpLimits quick;
        quick.totalTimeoutMs = 1500;
        quick.connectTimeoutMs = 1000;
        // These limits are set through a free function and outlive the fixture; TearDown has to
        // replace them, or later tests in the same program would run with these short times.
        setDocumentHttpLimits(quick);
    }
    // Only the first value is given, 8u << 20 = 8388608; the others keep what HttpLimits sets by
    // default, which undoes the short timeouts.
    void TearDown() override { setDocumentHttpLimits(io::HttpLimits{8u << 20}); }
    // The name picks both the fixture and the path below /feeds/, and that path matters: a picture
    // given relative to the feed is expected under /feeds/ too.
    LoadedFeed load(const std::string& name) {
        server.serve("/feeds/" + name, fixture("feeds/" + name), "application/rss+xml");
        return loadFeed(server.url("/feeds/" + name), FeedKind::Pictures);
    }
    static Pictures pictures(const LoadedFeed& feed) {
        Pictures all;
        for (const FeedItem& item : feed.items) all.emplace_back(item.at(ItemField::Title), item.at(ItemField::ImageUrl));
        return all;
    }
    CacheHome cache;
    TestServer server;
};

TEST_F(FeedPicturesTest, MediaRssGivesTheEnclosureElseTheLargestImage) {
    const LoadedFeed feed = load("pictures_media.xml");
    // A failed load ends the test here with the loader's error, before items[0] is read below.
    ASSERT_TRUE(feed.ok) << feed.error;
    EXPECT_EQ(feed.title, "Museum & Gallery: new photos") << "the channel's title, not its image's";
    EXPECT_EQ(pictures(feed), (Pictures{{"The largest of a group", "https://cdn.example/horse_large.jpg"},
                                        {"An image enclosure comes first", "https://cdn.example/vase.jpg"},
                                        {"A sound enclosure is no picture", "https://cdn.example/talk_thumb.png"},
                                        {"A medium without a type", "https://cdn.example/bowl?size=large"}}));
    EXPECT_EQ(feed.items[0].at(ItemField::Description), "A bronze horse.");
}

TEST_F(FeedPicturesTest, AtomEnclosuresAndPicturesInContentResolveAgainstTheFeed) {
    const LoadedFeed feed = load("pictures_atom.xml");
    ASSERT_TRUE(feed.ok) << feed.error;
    EXPECT_EQ(feed.title, "A photo blog");
    // The expected addresses cover a picture at the server's root, one below the feed's folder and
    // one on another host.
    EXPECT_EQ(pictures(feed), (Pictures{{"Harbour at dawn", server.url("/photos/harbour.jpg")},
                                        {"Picture in xhtml content", server.url("/feeds/pictures/xhtml.png")},
                                        {"Picture in html content", "https://blog.example/html.jpg"}}));
    EXPECT_EQ(feed.items[0].at(ItemField::Description), "Boats & fog.");
}

TEST_F(FeedPicturesTest, TheFirstImgOfADescriptionThatIsAPictureOnTheWeb) {
    const LoadedFeed feed = load("pictures_img.xml");
    ASSERT_TRUE(feed.ok) << feed.error;
    EXPECT_EQ(feed.title, "Picture of the Day");
    // The second address ends in .JPG?w=800: neither capitals in the extension nor a query after
    // it rules a picture out.
    EXPECT_EQ(pictures(feed), (Pictures{{"A nebula", server.url("/feeds/image/2612/nebula_1024.jpg")},
                                        {"A comet", "http://cdn.sky.example/comet.JPG?w=800"}}))
        << "a web bug, javascript:, data: and file: addresses are no pictures";
    EXPECT_EQ(feed.items[0].at(ItemField::Description), "Explanation: gas & dust.");
}

TEST_F(FeedPicturesTest, AFeedWithoutPicturesLoadsNothing) {
    const LoadedFeed feed = load("news.xml");
    EXPECT_FALSE(feed.ok);
    EXPECT_EQ(feed.error, "no pictures");
    // Uses the address load() registered above, so it has to come after it.
    EXPECT_TRUE(loadFeed(server.url("/feeds/news.xml"), FeedKind::Articles).ok) << "the same feed has articles";
}

TEST(FirstHtmlPicture, ReadsHtmlAsBrowsersDo) {
    const std::string base = "https://site.example/a/feed.xml";
    // An empty expectation means no picture was found. Relative addresses replace the last part of
    // the base: x.png gives /a/x.png and ../up.jpg gives /up.jpg. The gif, HEIC and heif images
    // are passed over for a later jpeg or webp, data-src is used where src holds only inline data,
    // and a last tag without its closing bracket still counts.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<p>no picture</p>", ""},
        {"<IMG SRC=\"x.png\">", "https://site.example/a/x.png"},
        {"<img src=\"a.jpg?x=1&amp;y=2\">", "https://site.example/a/a.jpg?x=1&y=2"},
        {"<img data-src=\"/lazy.jpg\" src=\"data:image/gif;base64,R0lGOD\">", "https://site.example/lazy.jpg"},
        {"<img src=\"anim.gif\"><img src=\"still.jpeg\">", "https://site.example/a/still.jpeg"},
        {"<img src=\"phone.HEIC\"><img src=\"b.heif\"><img src=\"web.webp\">", "https://site.example/a/web.webp"},
        {"<img src=\"../up.jpg\"", "https://site.example/up.jpg"},
        {"<img src=\"FILE:///etc/x.jpg\">", ""},
        {"<img src=\"\">", ""},
    };
    for (const auto& [html, expected] : cases) EXPECT_EQ(firstHtmlPicture(html, base), expected) << html;
}
}  // namespace
