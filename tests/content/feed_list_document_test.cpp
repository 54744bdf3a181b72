// The feed list as the settings windows edit it: read as the saver reads it,
// written back byte for byte when unchanged, and with only the edited lines
// changed otherwise.
#include "content/feed_list_document.h"

#include "content/feed_list.h"
#include "content/photo_sources.h"
#include "platform/ascii_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <functional>

namespace {
// Checks the editable form of the feed list: a file is parsed into feeds and photos, a test
// changes those two vectors directly, and text() works out the file to write from them and the
// lines read. One table of files is parsed and written back unedited, and compared with what the
// saver's own readers make of the same text. A second table pairs an edit with the exact text
// expected after it. The last tests cover the entries the format cannot hold and the way a
// folder's path is written as an entry.
struct FileCase {
    const char* what;
    std::string text;
    // What photoSectionMoves() should say: true when another section follows the photo section,
    // which an edit then writes at the end. Until something is edited the text stays as read even
    // so.
    bool photoMoves = false;
};

// The file with foreign bytes must stay last: a test below takes it with back().
const std::vector<FileCase> kFiles = {
    {"the commented example", exampleFeedList()},
    {"comments and lines it does not understand",
     "// my feeds\n[RSS:feeds]\nno separator here\n;no name\nLe Monde ; https://www.lemonde.fr/rss/une.xml\n"
     "  // indented comment\n\t\nBBC;https://feeds.bbci.co.uk/news/rss.xml?a=1;b=2\n[SOMETHING:else]\nx;y\n"
     "[FLICKR_RSS:populartags]\nsky;food;;architecture;\n// later\n/home/me/Pictures\n"},
    {"CR LF line ends", "[RSS:feeds]\r\nA;http://a.example/\r\n\r\n[FLICKR_RSS:populartags]\r\nsky\r\n"},
    {"a byte order mark", "\xEF\xBB\xBF[RSS:feeds]\nA;http://a.example/\n"},
    {"no photo section", "[RSS:feeds]\nA;http://a.example/\nB;http://b.example/\n"},
    {"two RSS sections", "[RSS:feeds]\nA;http://a.example/\n[RSS:feeds]\nB;http://b.example/\n[Other]\n[RSS:feeds]\nC;http://c.example/\n"},
    {"a photo section in the middle",
     "[FLICKR_RSS:populartags]\nsky;food\n[RSS:feeds]\nA;http://a.example/\n", true},
    {"entries with spaces and non-ASCII paths",
     "[RSS:feeds]\nÉconomie du jour;file:///home/me/Flux RSS/économie.xml\n[FLICKR_RSS:populartags]\n"
     "/home/me/Photos de vacances/été 2026\nC:\\Users\\Jörg\\Bilder\n~/Pictures/My Trip;  spaced tag\n"},
    {"no line end at the end", "[RSS:feeds]\nA;http://a.example/"},
    {"an empty file", ""},
    {"bytes that are not UTF-8", "[RSS:feeds]\nCaf\xE9;http://cafe.example/\n[FLICKR_RSS:populartags]\n/home/me/F\xF6to\n"},
};

// The list path and the configuration directory are settings of the whole process. They point into
// this test's own temporary directory and are reset in TearDown, which runs before that directory,
// a member, is destroyed.
class FeedListDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::setConfigDir(dir.path() + "/config"); }
    void TearDown() override {
        setFeedListPath(std::nullopt);
        platform::testing::setConfigDir(std::nullopt);
    }
    // What the saver's own readers find in the text.
    std::vector<FeedEntry> saverFeeds(const std::string& text) {
        // Binary mode keeps CR LF and foreign bytes as they are in the table. The same file is
        // overwritten on each call, so the result belongs to the latest text.
        std::ofstream(dir.file("list.txt"), std::ios::binary) << text;
        setFeedListPath(dir.file("list.txt"));
        return readFeedEntries();
    }
    std::vector<std::string> saverPhotos(const std::string& text) {
        std::ofstream(dir.file("list.txt"), std::ios::binary) << text;
        setFeedListPath(dir.file("list.txt"));
        std::vector<std::string> entries;
        for (const PhotoSourceEntry& s : readPhotoSources()) entries.push_back(s.entry);
        return entries;
    }
    TempDir dir;
};

TEST_F(FeedListDocumentTest, EachFileIsReadAsTheSaverReadsItAndWrittenBackByteForByte) {
    for (const FileCase& file : kFiles) {
        SCOPED_TRACE(file.what);
        const FeedListDocument doc = FeedListDocument::parse(file.text);
        EXPECT_FALSE(doc.changed());
        EXPECT_EQ(doc.text(), file.text);
        EXPECT_EQ(doc.photoSectionMoves(), file.photoMoves);
        if (doc.hadForeignBytes()) continue;  // the saver reads those as bytes; the windows as Windows-1252
        // The feeds the saver shows (its built-in ones when the file has none).
        std::vector<FeedEntry> saver = saverFeeds(file.text);
        if (doc.feeds.empty()) EXPECT_EQ(saver.size(), defaultFeedEntries.size());
        else {
            // The sizes must agree before the loop, which indexes both lists by the saver's count.
            ASSERT_EQ(doc.feeds.size(), saver.size());
            for (std::size_t i = 0; i < saver.size(); ++i) {
                EXPECT_EQ(doc.feeds[i].name, saver[i].name);
                EXPECT_EQ(doc.feeds[i].url, saver[i].url);
            }
        }
        // The photo section of a file that keeps it last, entry for entry.
        if (!file.photoMoves && !doc.photos.empty()) {
            std::vector<std::string> entries;
            for (const ListedPhoto& p : doc.photos) entries.push_back(p.entry);
            std::vector<std::string> read = saverPhotos(file.text);
            // Leading blanks do not count in this comparison: "  spaced tag" becomes "spaced tag".
            // An entry of blanks alone becomes empty, chosen apart because substr would throw on
            // npos. Blanks at the end are left and have to match.
            for (std::string& e : read) e = std::string(e.find_first_not_of(" \t") == std::string::npos ? "" : e.substr(e.find_first_not_of(" \t")));
            EXPECT_EQ(entries, read);
        }
    }
}

TEST_F(FeedListDocumentTest, BytesThatAreNotUtf8AreShownAsWindows1252AndKeptWhereUnchanged) {
    FeedListDocument doc = FeedListDocument::parse(kFiles.back().text);
    EXPECT_TRUE(doc.hadForeignBytes());
    ASSERT_EQ(doc.feeds.size(), 1u);
    // The single byte E9 is é in Windows-1252. In memory the name is UTF-8, so it compares equal
    // to the literal here, while the file's line still has the one byte.
    EXPECT_EQ(doc.feeds[0].name, "Café");
    ASSERT_EQ(doc.photos.size(), 1u);
    EXPECT_EQ(doc.photos[0].entry, "/home/me/Föto");
    doc.feeds.push_back({"Neu", "http://neu.example/"});
    EXPECT_EQ(doc.text(), "[RSS:feeds]\nCaf\xE9;http://cafe.example/\nNeu;http://neu.example/\n[FLICKR_RSS:populartags]\n/home/me/F\xF6to\n")
        << "the lines not edited keep their bytes";
    // text() has been called once already and takes in this later edit too. The renamed line is
    // written anew, so its é becomes the two bytes C3 A9, while the folder's line keeps its F6:
    // one file may then hold both encodings.
    doc.feeds[0].name = "Café au lait";
    EXPECT_EQ(doc.text(), "[RSS:feeds]\nCafé au lait;http://cafe.example/\nNeu;http://neu.example/\n[FLICKR_RSS:populartags]\n/home/me/F\xF6to\n")
        << "an edited one is written in UTF-8";
}

// One edit and its result, compared byte for byte. The edit receives the parsed document and
// changes its vectors as it likes.
struct EditCase {
    const char* what;
    std::string before;
    std::function<void(FeedListDocument&)> edit;
    std::string after;
};

TEST_F(FeedListDocumentTest, EachEditChangesOnlyItsOwnLines) {
    // The list holds what an edit could disturb: blanks around a separator, comments between
    // entries, an empty line between sections, and three sources on one line. As photos these are
    // sky 0, food 1, architecture 2 and the folder 3.
    const std::string list =
        "// news\n[RSS:feeds]\nA ; http://a.example/\n// between\nB;http://b.example/\nC;http://c.example/\n\n"
        "[FLICKR_RSS:populartags]\nsky;food;architecture\n// mine\n/home/me/Pictures\n";
    // Entries move while comments stay where they are. With feeds A and B swapped, B takes the
    // line above "// between" and A the one below, its blanks kept. A shared line that changes is
    // split, one source a line: with photos 2 and 3 swapped, its three places take sky, food and
    // the folder, and architecture comes after "// mine".
    const std::vector<EditCase> cases = {
        {"add a feed: after the last one", list,
         [](FeedListDocument& d) { d.feeds.push_back({"D", "https://d.example/feed", -1}); },
         "// news\n[RSS:feeds]\nA ; http://a.example/\n// between\nB;http://b.example/\nC;http://c.example/\n"
         "D;https://d.example/feed\n\n[FLICKR_RSS:populartags]\nsky;food;architecture\n// mine\n/home/me/Pictures\n"},
        {"add a feed in front", list,
         [](FeedListDocument& d) { d.feeds.insert(d.feeds.begin(), {"Z", "http://z.example/", -1}); },
         "// news\n[RSS:feeds]\nZ;http://z.example/\nA ; http://a.example/\n// between\nB;http://b.example/\nC;http://c.example/\n\n"
         "[FLICKR_RSS:populartags]\nsky;food;architecture\n// mine\n/home/me/Pictures\n"},
        {"remove a feed: its line goes, the comment stays", list,
         [](FeedListDocument& d) { d.feeds.erase(d.feeds.begin()); },
         "// news\n[RSS:feeds]\n// between\nB;http://b.example/\nC;http://c.example/\n\n"
         "[FLICKR_RSS:populartags]\nsky;food;architecture\n// mine\n/home/me/Pictures\n"},
        {"move a feed up: the two lines swap around the comment", list,
         [](FeedListDocument& d) { std::swap(d.feeds[0], d.feeds[1]); },
         "// news\n[RSS:feeds]\nB;http://b.example/\n// between\nA ; http://a.example/\nC;http://c.example/\n\n"
         "[FLICKR_RSS:populartags]\nsky;food;architecture\n// mine\n/home/me/Pictures\n"},
        {"rename a feed", list, [](FeedListDocument& d) { d.feeds[2].name = "Cé"; },
         "// news\n[RSS:feeds]\nA ; http://a.example/\n// between\nB;http://b.example/\nCé;http://c.example/\n\n"
         "[FLICKR_RSS:populartags]\nsky;food;architecture\n// mine\n/home/me/Pictures\n"},
        {"add a folder with spaces: after the last source", list,
         [](FeedListDocument& d) { d.photos.push_back({folderEntry("/home/me/My Photos"), -1}); },
         "// news\n[RSS:feeds]\nA ; http://a.example/\n// between\nB;http://b.example/\nC;http://c.example/\n\n"
         "[FLICKR_RSS:populartags]\nsky;food;architecture\n// mine\n/home/me/Pictures\n/home/me/My Photos\n"},
        {"add a folder with a semicolon: a file:// address", list,
         [](FeedListDocument& d) { d.photos.push_back({folderEntry("/home/me/a;b"), -1}); },
         "// news\n[RSS:feeds]\nA ; http://a.example/\n// between\nB;http://b.example/\nC;http://c.example/\n\n"
         "[FLICKR_RSS:populartags]\nsky;food;architecture\n// mine\n/home/me/Pictures\nfile:///home/me/a%3Bb\n"},
        {"remove a source of a shared line: one source a line", list,
         [](FeedListDocument& d) { d.photos.erase(d.photos.begin() + 1); },
         "// news\n[RSS:feeds]\nA ; http://a.example/\n// between\nB;http://b.example/\nC;http://c.example/\n\n"
         "[FLICKR_RSS:populartags]\nsky\narchitecture\n// mine\n/home/me/Pictures\n"},
        {"move the folder up above the comment", list,
         [](FeedListDocument& d) { std::swap(d.photos[2], d.photos[3]); },
         "// news\n[RSS:feeds]\nA ; http://a.example/\n// between\nB;http://b.example/\nC;http://c.example/\n\n"
         "[FLICKR_RSS:populartags]\nsky\nfood\n/home/me/Pictures\n// mine\narchitecture\n"},
        {"remove every source: the header stays", "[FLICKR_RSS:populartags]\n// mine\nsky\n",
         [](FeedListDocument& d) { d.photos.clear(); }, "[FLICKR_RSS:populartags]\n// mine\n"},
        {"the first feed of a section of comments goes after them", exampleFeedList(),
         [](FeedListDocument& d) { d.feeds.push_back({"News", "https://news.example/rss", -1}); },
         [] {
             // The expected text is made from the example itself, so its other lines may change
             // without touching this case. The line searched for must exist: with npos the sum
             // would wrap round to a small offset and the feed would land in the wrong place.
             std::string t = exampleFeedList();
             const std::string after = "// A local file works too;/home/me/feed.xml\n";
             t.insert(t.find(after) + after.size(), "News;https://news.example/rss\n");
             return t;
         }()},
        {"a photo section in the middle moves to the end", "[FLICKR_RSS:populartags]\nsky\n[RSS:feeds]\nA;http://a.example/\n",
         [](FeedListDocument& d) { d.feeds.push_back({"B", "http://b.example/", -1}); },
         "[RSS:feeds]\nA;http://a.example/\nB;http://b.example/\n[FLICKR_RSS:populartags]\nsky\n"},
        {"missing sections are added", "// only a comment\n",
         [](FeedListDocument& d) {
             // Neither section exists yet. Both are appended with an empty line before them, the
             // feeds first and the photos last.
             d.feeds.push_back({"A", "http://a.example/", -1});
             d.photos.push_back({"sky", -1});
         },
         "// only a comment\n\n[RSS:feeds]\nA;http://a.example/\n\n[FLICKR_RSS:populartags]\nsky\n"},
        {"CR LF stays CR LF", "[RSS:feeds]\r\nA;http://a.example/\r\n",
         [](FeedListDocument& d) { d.feeds.push_back({"B", "http://b.example/", -1}); },
         "[RSS:feeds]\r\nA;http://a.example/\r\nB;http://b.example/\r\n"},
        {"a last line without its end gets one before the next", "[FLICKR_RSS:populartags]\nsky",
         [](FeedListDocument& d) { d.photos.push_back({"food", -1}); }, "[FLICKR_RSS:populartags]\nsky\nfood\n"},
        {"the byte order mark stays first", "\xEF\xBB\xBF[RSS:feeds]\nA;http://a.example/\n",
         [](FeedListDocument& d) { d.feeds[0].url = "http://b.example/"; }, "\xEF\xBB\xBF[RSS:feeds]\nA;http://b.example/\n"},
        {"an edit undone writes the file read", list,
         [](FeedListDocument& d) {
             // Two swaps restore the order, and the result is the file as read, blanks around the
             // separator included: what counts is the final content, not that something was
             // touched.
             std::swap(d.feeds[0], d.feeds[1]);
             std::swap(d.feeds[0], d.feeds[1]);
         },
         list},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        FeedListDocument doc = FeedListDocument::parse(c.before);
        c.edit(doc);
        EXPECT_EQ(doc.text(), c.after);
        // What is written reads back as the list edited.
        const FeedListDocument again = FeedListDocument::parse(doc.text());
        // Reading the result again catches an entry written in a form that parses differently,
        // such as a folder whose semicolon would split it in two. Names, addresses and entries are
        // compared, not the lines they came from.
        ASSERT_EQ(again.feeds.size(), doc.feeds.size());
        for (std::size_t i = 0; i < doc.feeds.size(); ++i) {
            EXPECT_EQ(again.feeds[i].name, doc.feeds[i].name);
            EXPECT_EQ(again.feeds[i].url, doc.feeds[i].url);
        }
        ASSERT_EQ(again.photos.size(), doc.photos.size());
        for (std::size_t i = 0; i < doc.photos.size(); ++i) EXPECT_EQ(again.photos[i].entry, doc.photos[i].entry);
    }
}

TEST_F(FeedListDocumentTest, WhatTheFormatCannotHoldIsRefused) {
    // A semicolon would end the name early, a line feed would end the line, and a leading bracket
    // or "//" would make it a header or a comment, also after blanks. Further in, brackets and a
    // slash do no harm, as "x[1]" and "a/b" show.
    for (const char* bad : {"", "  ", "a;b", "[x", "//x", "  //x", "a\nb", "a\tb"})
        EXPECT_TRUE(feedNameProblem(bad)) << "name \"" << bad << "\"";
    for (const char* good : {"Le Monde", "Économie", "C++ news", "a/b", "x[1]"})
        EXPECT_FALSE(feedNameProblem(good)) << "name \"" << good << "\"";
    for (const char* bad : {"", "ftp://x.example/", "example.org/rss", "javascript:alert(1)", "feed.xml", "http://a\nb", "file://"})
        EXPECT_TRUE(feedAddressProblem(bad)) << "address \"" << bad << "\"";
    for (const char* good : {"http://x.example/", "HTTPS://x.example/a b", "file:///tmp/f.xml", "/home/me/f.xml",
                             "~/feeds/f.xml", "C:\\feeds\\f.xml", "\\\\server\\share\\f.xml", " http://spaced.example/ "})
        EXPECT_FALSE(feedAddressProblem(good)) << "address \"" << good << "\"";
    // A semicolon separates sources, so "a;b" would be two tags. A web address passes, since the
    // same section lists picture feeds.
    for (const char* bad : {"", "a;b", "//x", "[RSS:feeds]", "a\nb"}) EXPECT_TRUE(tagProblem(bad)) << "tag \"" << bad << "\"";
    for (const char* good : {"sky", "Tōkyō", "https://example.org/photos.rss"}) EXPECT_FALSE(tagProblem(good)) << good;
}

TEST_F(FeedListDocumentTest, AFolderEntryReadsBackAsTheSameFolder) {
    // A path is written as it is unless it holds a semicolon; spaces and accents alone change
    // nothing. With one it becomes a file address, where the percent sign has to be escaped as
    // well: "/p/100%;x" gives "100%25%3Bx", which decodes to the same name. A drive path gets
    // forward slashes and a third slash before its letter.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/me/Pictures", "/home/me/Pictures"},
        {"/home/me/a;b", "file:///home/me/a%3Bb"},
        {"/p/100%;x", "file:///p/100%25%3Bx"},
        {"C:\\Users\\me\\a;b", "file:///C:/Users/me/a%3Bb"},
        {"/home/me/Photos de vacances/été", "/home/me/Photos de vacances/été"},
    };
    for (const auto& [path, entry] : cases) {
        EXPECT_EQ(folderEntry(path), entry);
        const PhotoSourceEntry read = photoSourceOf(entry);
        EXPECT_EQ(read.kind, PhotoSourceKind::Folder) << entry;
        std::string expected = path;
        // The address form has turned backslashes into slashes, so the folder read back is spelled
        // C:/Users/me/a;b. The expected path is put in that spelling before the two are compared.
        if (entry.rfind("file://", 0) == 0) std::replace(expected.begin(), expected.end(), '\\', '/');
        EXPECT_EQ(read.location, platform::expandUserPath(expected)) << entry;
    }
}
}  // namespace
