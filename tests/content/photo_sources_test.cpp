// The photo section's entries: tags, folders and picture feeds.
#include "content/feed_list.h"
#include "content/photo_sources.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {
using Kind = PhotoSourceKind;

// Sorts each entry of the photo section into a tag, a folder or a feed, then checks how a whole
// list of them is read and how folder names and counts are put into words. An entry that is
// neither a web address nor a recognised local path falls back to being a tag, so odd input still
// gives a result. The expected location is normalised, while the entry itself must come back as
// written.
TEST(PhotoSourceOf, TellsTagsFoldersAndFeedsApart) {
    // getenv() may return null, and a std::string must not be built from that; the home folder is
    // required only in the POSIX branch below.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    struct Case {
        std::string entry;
        Kind kind;
        std::string location;
    };
    // A file address counts as a folder when its host is empty or localhost; %20 is decoded, and
    // the slash before a drive letter is dropped. Another host, another scheme or ~name without a
    // slash leaves a tag.
    const std::vector<Case> cases = {
        {"sky", Kind::Tag, "sky"},
        {" hong kong", Kind::Tag, " hong kong"},  // a tag is kept as written
        {"https://sky.example/apod.rss", Kind::Feed, "https://sky.example/apod.rss"},
        {" HTTP://sky.example/a.xml ", Kind::Feed, "HTTP://sky.example/a.xml"},
        {"/srv/photos", Kind::Folder, "/srv/photos"},
        {"file:///srv/my%20photos", Kind::Folder, "/srv/my photos"},
        {"file://localhost/srv/photos", Kind::Folder, "/srv/photos"},
        {"file:///C:/Users/me/Pictures", Kind::Folder, "C:/Users/me/Pictures"},
        {"file://otherhost/share", Kind::Tag, "file://otherhost/share"},
        {"ftp://example.org/photos", Kind::Tag, "ftp://example.org/photos"},
        {"~tilde", Kind::Tag, "~tilde"},
    };
    for (const Case& c : cases) {
        const PhotoSourceEntry source = photoSourceOf(c.entry);
        EXPECT_EQ(source.kind, c.kind) << c.entry;
        EXPECT_EQ(source.location, c.location) << c.entry;
        // Holds even where the location was trimmed, as for the address with spaces around it.
        EXPECT_EQ(source.entry, c.entry);
    }
#ifndef _WIN32
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(photoSourceOf("~/Pictures").location, home + "/Pictures");
    EXPECT_EQ(photoSourceOf("~").location, home);
#else
    setEnvironment("TARVO_TEST_PICTURES", "D:\\Photos");
    // The variable is expanded first and backslashes become slashes, so D:\Photos plus \2026 gives
    // D:/Photos/2026.
    EXPECT_EQ(photoSourceOf("%TARVO_TEST_PICTURES%\\2026").location, "D:/Photos/2026");
    EXPECT_EQ(photoSourceOf("C:\\Users\\me\\Pictures").location, "C:/Users/me/Pictures");
    EXPECT_EQ(photoSourceOf("\\\\server\\share\\photos").kind, Kind::Folder);
    setEnvironment("TARVO_TEST_PICTURES", nullptr);
#endif
}

TEST(PhotoSources, ALineMixesTagsFoldersAndFeedsEachOnce) {
    TempDir dir;
    // Declared after dir, so it is destroyed before the temporary folder is. The list is written
    // under the plain name tarvo_feeds.txt, to be found through the current directory.
    CurrentDir here(dir.path());
    std::ofstream(dir.file("tarvo_feeds.txt"), std::ios::binary)
        << "[FLICKR_RSS:populartags]\n/srv/photos;sky; https://a.example/p.rss\nsky;/srv/photos;;\n";
    setFeedListPath(std::nullopt);
    const std::vector<PhotoSourceEntry> sources = readPhotoSources();
    // The two lines hold five entries and some empty fields. The second sky and the second
    // /srv/photos are dropped, as are the empty fields, and the order of first appearance stays.
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0].kind, Kind::Folder);
    EXPECT_EQ(sources[1].kind, Kind::Tag);
    EXPECT_EQ(sources[2].kind, Kind::Feed);
    EXPECT_EQ(sources[2].location, "https://a.example/p.rss");
}

TEST(FolderTitle, IsTheFolderOwnName) {
    EXPECT_EQ(folderTitle("/home/me/Pictures/"), "Pictures");
    EXPECT_EQ(folderTitle("C:/Users/me/Pictures"), "Pictures");
    // The root has no name of its own, so it is shown as it is and not as an empty title.
    EXPECT_EQ(folderTitle("/"), "/");
    EXPECT_EQ(folderTitle("/srv/caf\xE9"), "caf\xEF\xBF\xBD") << "a name that is not UTF-8 is shown with a replacement";
}

// Groups of three are counted from the right, so 1234567 splits into 1, 234 and 567; up to 999
// there is no space.
TEST(GroupedCount, SetsThousandsApart) {
    EXPECT_EQ(groupedCount(0), "0");
    EXPECT_EQ(groupedCount(999), "999");
    EXPECT_EQ(groupedCount(1234), "1 234");
    EXPECT_EQ(groupedCount(100000), "100 000");
    EXPECT_EQ(groupedCount(1234567), "1 234 567");
}
}  // namespace
