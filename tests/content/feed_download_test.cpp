// A feed's document as bytes: from a loopback server through the disk cache,
// or from a local file the feed list names; every way it cannot come says why.
#include "content/feed_download.h"
#include "io/http.h"
#include "temp_dir.h"
#include "test_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {
// Asks downloadDocument for local files and for a page of a loopback server, and checks the bytes,
// the exact error text and, for the web, where the bytes came from. The helper writes in binary
// mode, so line ends and odd bytes reach the disk unaltered, and its unnamed stream is closed
// before the helper returns, so a download right after it sees the whole file.
void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(FeedDownload, ALocalFileIsReadAsItIsByPathOrFileAddress) {
    TempDir dir;
    // The length is given because of the NUL inside, where a plain literal would end: 3 bytes of
    // mark, 5 of tag, CR, LF, NUL and 6 of closing tag make 17.
    const std::string bytes("\xEF\xBB\xBF<rss>\r\n\0</rss>", 17);
    write(dir.file("feed.xml"), bytes);
    std::vector<std::string> addresses = {dir.file("feed.xml"), "file://" + dir.file("feed.xml")};
#ifdef _WIN32
    addresses.push_back("file:///" + dir.file("feed.xml"));  // file:///C:/... names C:/...
#endif
    for (const std::string& address : addresses) {
        DownloadedDocument got = downloadDocument(address);
        ASSERT_TRUE(got.ok) << address << ": " << got.error;
        EXPECT_EQ(got.bytes, bytes) << address;
    }
}

TEST(FeedDownload, WhatCannotBeReadSaysWhy) {
    TempDir dir;
    write(dir.file("empty.xml"), "");
    // The limit is 8 << 20 = 8388608 bytes. One byte more is refused; the next file has exactly
    // that many and loads.
    write(dir.file("big.xml"), std::string((8u << 20) + 1, ' '));
    write(dir.file("whole.xml"), std::string(8u << 20, ' '));
    struct Case {
        std::string address, error;
    };
    const Case cases[] = {
        {"", "no address"},
        {"ftp://example.org/feed.xml", "address not http or https"},
        {"javascript:alert(1)", "cannot read javascript:alert(1)"},  // no scheme it knows: a local name
        {dir.file("missing.xml"), "cannot read " + dir.file("missing.xml")},
        {dir.path(), "cannot read " + dir.path()},
        {dir.file("empty.xml"), "empty document"},
        {dir.file("big.xml"), "file larger than 8 MiB"},
    };
    for (const Case& c : cases) {
        DownloadedDocument got = downloadDocument(c.address);
        EXPECT_FALSE(got.ok) << c.address;
        EXPECT_EQ(got.error, c.error) << c.address;
        EXPECT_TRUE(got.bytes.empty()) << c.address;
    }
    EXPECT_TRUE(downloadDocument(dir.file("whole.xml")).ok) << "8 MiB itself is allowed";
}

TEST(FeedDownload, AWebDocumentComesThroughTheCacheAndSaysWhence) {
    CacheHome cache;
    TestServer server;
    server.serve("/feed.xml", "<rss/>", "text/xml");
    DownloadedDocument first = downloadDocument(server.url("/feed.xml"));
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.bytes, "<rss/>");
    EXPECT_EQ(first.origin.kind, io::Origin::Network);
    // The page changes between the two requests, so getting the old bytes again shows that the
    // second answer came from the saved copy.
    server.serve("/feed.xml", "<rss>changed</rss>", "text/xml");
    DownloadedDocument again = downloadDocument(server.url("/feed.xml"));
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.bytes, "<rss/>") << "a fresh saved copy is used";
    EXPECT_EQ(again.origin.kind, io::Origin::SavedFresh);
}
}  // namespace
