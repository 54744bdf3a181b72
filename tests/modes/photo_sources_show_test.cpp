// The photo mode's other sources: a folder of the user's pictures and a
// picture feed, each with its title card and slide texts; turns of at most
// fifty photos; pictures that fail skipped, and sources that fail passed by.
#include "photo_show_fixture.h"
#include "shell/show_set.h"

#include "modes/shown_record.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <webp/encode.h>

#include <atomic>

#include <filesystem>
#include <set>

namespace {
namespace fs = std::filesystem;

// A TGA's header for `width` x `height` true-colour pixels.
std::string tgaHeader(int width, int height) {
    // Fields left at zero mean no image ID, no colour map and no run-length packing, so the pixels
    // follow directly after these 18 bytes.
    std::string bytes(18, '\0');
    bytes[2] = 2;  // uncompressed true colour
    // Sizes are stored low byte first: 60000 is 0xEA60, so byte 12 gets 0x60 and byte 13 gets
    // 0xEA.
    bytes[12] = static_cast<char>(width & 255);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 255);
    bytes[15] = static_cast<char>(height >> 8);
    // 24 bits a pixel, which must agree with the three bytes that tga() appends for each pixel.
    bytes[16] = 24;
    return bytes;
}

// A small true-colour TGA: `width` x `height` of one colour.
std::string tga(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    std::string bytes = tgaHeader(width, height);
    // TGA stores a pixel as blue, green, red, hence the reversed order.
    for (int i = 0; i < width * height; ++i) bytes += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    return bytes;
}

// Replaces a file that already exists, which the broken record test relies on. Missing parent
// folders are made first, so nested names need no setup. Binary mode keeps Windows from changing
// newline bytes inside pictures.
void write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class PhotoSourcesTest : public FlickrModeTest {
protected:
    // An empty name gives the photo folder itself, with a trailing slash. Tests pass that same
    // string as the source and, for the record's path, as part of the key.
    std::string folder(const std::string& name) { return here.file("photos/" + name); }
    // A media RSS feed of `pictures` (title, path on the server).
    std::string pictureFeed(const std::string& title, const std::vector<std::pair<std::string, std::string>>& pictures) {
        // The title goes into the XML as it stands, so a caller escapes it: "Loopback &amp;
        // pictures" is shown as "Loopback & pictures". Paths become full addresses on the loopback
        // server.
        std::string feed = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:media=\"http://search.yahoo.com/mrss/\">"
                           "<channel><title>" + title + "</title>\n";
        for (const auto& [name, path] : pictures)
            feed += "<item><title>" + name + "</title><description>About " + name +
                    "</description><media:content url=\"" + server.url(path) + "\" medium=\"image\"/></item>\n";
        return feed + "</channel></rss>\n";
    }
    std::vector<std::string> showRun(const std::string& source, std::size_t count);
    // The titles of the photos shown among `events` from `from`, up to the next card.
    static std::vector<std::string> turn(const Events& events, std::size_t from) {
        // If `from` is itself a card or lies past the end, the result is empty.
        std::vector<std::string> titles;
        for (std::size_t i = from; i < events.size() && events[i].rfind("card ", 0) != 0; ++i) titles.push_back(events[i]);
        return titles;
    }
};

using Titles = std::multiset<std::string>;

TEST_F(PhotoSourcesTest, AFolderShowsItsGoodPicturesAndAFeedItsPictures) {
    const std::string jpeg = fixture("pictures/photo_240x180.jpg");
    write(folder("a.jpg"), jpeg);
    write(folder("nested/deeper/b.png"), fixture("pictures/top_red_bottom_green.png"));
    // The upper-case ending checks that extensions are matched without regard to case.
    write(folder("c.TGA"), tga(8, 4, 200, 40, 40));
    write(folder(".hidden.jpg"), jpeg);
    write(folder(".hidden folder/h.jpg"), jpeg);
    write(folder("corrupt.jpg"), jpeg.substr(0, 200));
    write(folder("empty.jpg"), "");
    write(folder("notes.txt"), "not a picture");
    write(folder("huge.jpg"), fixture("pictures/huge_header.jpg"));
    // The header promises 60000 x 60000 pixels, about 10.8 billion bytes at three a pixel, while
    // only 1000 bytes follow. Believing it would mean a giant allocation.
    write(folder("huge.tga"), tgaHeader(60000, 60000) + std::string(1000, '\0'));
#ifndef _WIN32
    // The link's target is relative to `nested`, so it leads back to the photo folder. A walk that
    // followed it without a check would find the same pictures again and again.
    fs::create_directory_symlink("..", folder("nested/loop"));
    write(folder("caf\xE9.png"), fixture("pictures/top_red_bottom_green.png"));  // a name that is not UTF-8
#endif
    server.serve("/feed.xml", pictureFeed("Loopback &amp; pictures", {{"First", "/a.jpg"}, {"A page", "/page.jpg"}, {"Last", "/b.png"}}),
                 "application/rss+xml");
    FLICKR_Mode& m = start(folder("") + ";" + server.url("/feed.xml"));
    ASSERT_TRUE(m.anyLoaded);
    quickHolds = true;
#ifndef _WIN32
    // The lone byte E9 is not valid UTF-8, so the title carries the replacement character (EF BF
    // BD) in its place.
    const Titles good{"a", "b", "c", "caf\xEF\xBF\xBD"};
#else
    const Titles good{"a", "b", "c"};
#endif
    // Index of the feed's card: one folder card, then every good picture. With four good ones it
    // is 5, the feed's two photos are 6 and 7, and the folder's card returns at 8, which makes
    // feedCard + 4 = 9 events.
    const std::size_t feedCard = 1 + good.size();
    std::map<std::string, std::string> descriptions;
    std::vector<std::string> events;
    // One frame for each call, so that when a title is reported `currentSlide` still points at its
    // photo and the description can be read from it. The fixture remembers the last state between
    // calls, so nothing is reported twice.
    for (int frame = 0; frame < 20000 && events.size() < feedCard + 4; ++frame) {
        const std::size_t before = events.size();
        const Events more = run(1, 1);
        events.insert(events.end(), more.begin(), more.end());
        if (events.size() > before && events.back().rfind("card ", 0) != 0)
            descriptions[events.back()] = m.slides[static_cast<std::size_t>(m.currentSlide)].description;
    }
    ASSERT_EQ(events.size(), feedCard + 4);
    EXPECT_EQ(events[0], "card photos") << "the folder's own name";
    // The order is shuffled, so multisets are compared. Unlike sets, they would also reveal a
    // picture shown twice.
    EXPECT_EQ(Titles(events.begin() + 1, events.begin() + static_cast<std::ptrdiff_t>(feedCard)), good)
        << "hidden, empty, corrupt, huge and other files are never shown; the loop is walked once";
    EXPECT_EQ(events[feedCard], "card Loopback & pictures") << "the feed's own title";
    const std::vector<std::string> feedTurn = turn(events, feedCard + 1);
    EXPECT_EQ(Titles(feedTurn.begin(), feedTurn.end()), (Titles{"First", "Last"})) << "shuffled; a page is no picture: skipped";
    EXPECT_EQ(events[feedCard + 3], "card photos");
    // A picture without a date taken is dated by its file, as the clock writes dates.
    const platform::FileStatus png = platform::fileStatus(folder("nested/deeper/b.png"));
    // The file's time is in nanoseconds and localTimeAt() takes seconds, hence the division.
    EXPECT_EQ(descriptions["b"], dateText(platform::localTimeAt(png.modifiedNs / 1000000000)));
    EXPECT_EQ(descriptions["First"], "About First");
}

TEST_F(PhotoSourcesTest, ATurnShowsAtMostFiftyAndTheNextGoesOnWhereItStopped) {
    const std::string png = fixture("pictures/top_red_bottom_green.png");
    // Appended, not "p" + a temporary: MinGW's GCC 12 warns of that falsely (-Wrestrict).
    for (int i = 0; i < 60; ++i) write(folder(std::string("p").append(std::to_string(100 + i)) + ".png"), png);
    tag("sky", {{"s1", "/a.jpg", ""}});
    FLICKR_Mode& m = start(folder("") + ";sky");
    ASSERT_TRUE(m.anyLoaded);
    quickHolds = true;
    // A folder card, 50 photos, the other source's card and photo, the folder's card again and the
    // remaining 10 photos: 64 events. The photos therefore lie at 1 to 50 and at 54 to 63.
    const Events events = run(1 + 50 + 2 + 1 + 10, 200000);
    ASSERT_EQ(events.size(), 64u);
    EXPECT_EQ(events[0], "card photos");
    EXPECT_EQ(events[51], "card sky");
    EXPECT_EQ(events[52], "s1");
    EXPECT_EQ(events[53], "card photos");
    std::vector<std::string> folderPhotos = turn(events, 1);
    const std::vector<std::string> second = turn(events, 54);
    folderPhotos.insert(folderPhotos.end(), second.begin(), second.end());
    // 50 + 10 titles were collected, so 60 different ones mean that none came twice and none was
    // left out.
    EXPECT_EQ(std::set<std::string>(folderPhotos.begin(), folderPhotos.end()).size(), 60u)
        << "the second turn shows the ten the first did not";
    std::vector<std::string> sorted = folderPhotos;
    std::sort(sorted.begin(), sorted.end());
    // The names p100 to p159 sort in number order, so a sorted result would mean no shuffle. A
    // random order of 60 matching it by chance is practically impossible.
    EXPECT_NE(folderPhotos, sorted) << "shuffled, not in the folder's order";
}

// One run of the saver over the folder, unpaced: the titles of its first `count` photos.
std::vector<std::string> PhotoSourcesTest::showRun(const std::string& source, std::size_t count) {
    // Each call starts the saver anew and shuts it down at the end, so what one run knows of an
    // earlier one can only come from what was stored outside the mode. Fewer than `count` titles
    // come back if the frame limit is reached first, which is why callers check the size.
    start(source);
    quickHolds = true;
    std::vector<std::string> titles;
    for (int frame = 0; frame < 100000 && titles.size() < count; ++frame)
        for (const std::string& event : run(1, 1))
            if (event.rfind("card ", 0) != 0) titles.push_back(event);
    shows.first().shutDown();
    // The event tracking lives in the fixture and outlasts the mode. Without this reset, a state
    // left from one run could hide the first card or photo of the next.
    lastShown = -1;
    wasCard = false;
    return titles;
}

TEST_F(PhotoSourcesTest, AFolderShowsEveryPhotoOnceAcrossRunsBeforeAnyAgain) {
    std::set<std::string> all;
    // Names start at p1000, so they all have the same length, and the second call adds p1300 to
    // p1319 without touching the first 300.
    auto add = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const std::string name = "p" + std::to_string(1000 + i);
            write(folder(name + ".tga"), tga(4, 4, 200, 40, 40));
            all.insert(name);
        }
    };
    add(0, 300);
    std::vector<std::string> shown;
    // Eleven runs of 30 make 330 titles. The 320 photos are used up 20 titles into the last run,
    // so that run crosses from the first round into the second.
    for (int run = 1; run <= 11; ++run) {
        if (run == 6) add(300, 320);  // twenty more join the ones not yet shown
        const std::vector<std::string> titles = showRun(folder(""), 30);
        ASSERT_EQ(titles.size(), 30u) << "run " << run;
        shown.insert(shown.end(), titles.begin(), titles.end());
    }
    // The size check in the loop guarantees 330 titles, so these fixed offsets stay inside the
    // vector.
    const std::set<std::string> firstTen(shown.begin(), shown.begin() + 300);
    EXPECT_EQ(firstTen.size(), 300u) << "ten runs of thirty: no photo twice";
    const std::set<std::string> round(shown.begin(), shown.begin() + 320);
    EXPECT_EQ(round, all) << "each of the 320 once before any again";
    // Ten titles remain and must be ten different ones, so the new round does not repeat itself
    // either.
    const std::set<std::string> next(shown.begin() + 320, shown.end());
    EXPECT_EQ(next.size(), 10u) << "then a new round";
}

TEST_F(PhotoSourcesTest, ABrokenRecordOrAFolderThatChangesIsAFreshStartWithoutHarm) {
    for (int i = 0; i < 40; ++i) write(folder("p" + std::to_string(100 + i) + ".tga"), tga(4, 4, 40, 200, 40));
    const std::vector<std::string> first = showRun(folder(""), 10);
    ASSERT_EQ(first.size(), 10u);
    // The key is the word "folder", a space and the source exactly as it was given to start(),
    // trailing slash included. Another spelling would give another key.
    const std::string record = shownRecordPath("folder " + folder(""));
    ASSERT_TRUE(platform::fileStatus(record).regular) << "written in the disk cache folder";
    // Three kinds of damage: short text, a large block of FF bytes and an empty file. Each
    // replaces the record that the run before it left.
    for (const std::string& bytes : {std::string("garbage"), std::string(100000, '\xFF'), std::string()}) {
        write(record, bytes);
        EXPECT_EQ(showRun(folder(""), 10).size(), 10u) << "a fresh start, no crash";
    }
    // Files come and go while the record is written: a photo shown earlier is
    // deleted, others are added, in the middle of a run.
    start(folder(""));
    quickHolds = true;
    std::vector<std::string> titles;
    for (int frame = 0; frame < 100000 && titles.size() < 20; ++frame) {
        for (const std::string& event : run(1, 1))
            if (event.rfind("card ", 0) != 0) titles.push_back(event);
        // Every 50th frame the names cycle through p110, p120, p130 and p140. There is no p140,
        // and later rounds name files already gone; fs::remove() simply returns false for those.
        if (frame % 50 == 0) {
            fs::remove(folder("p1" + std::to_string(frame % 40 + 10) + ".tga"));
            write(folder("n" + std::to_string(frame) + ".tga"), tga(4, 4, 40, 40, 200));
        }
    }
    // The record is read only after the shutdown, when the mode can no longer be writing it.
    shows.first().shutDown();
    EXPECT_EQ(titles.size(), 20u);
    EXPECT_FALSE(readShownRecord(record).empty()) << "a good record again";
}

TEST_F(PhotoSourcesTest, AFeedShowsItsWebPAndNeverFetchesAHeic) {
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 255);
    std::uint8_t* encoded = nullptr;
    // The encoder allocates the output itself. The bytes are copied into a string for the server
    // before WebPFree() releases them.
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 16, 16, 16 * 4, &encoded);
    server.serve("/web.webp", std::string(reinterpret_cast<const char*>(encoded), size), "image/webp");
    WebPFree(encoded);
    // Atomic because the handler runs on a server thread while the test reads the count on its
    // own.
    std::atomic<int> heicAsked{0};
    server.server.Get("/phone.heic", [&](const httplib::Request&, httplib::Response& response) {
        ++heicAsked;
        response.set_content(std::string(100, 'x'), "image/heic");
    });
    server.serve("/feed.xml", pictureFeed("Formats", {{"Phone", "/phone.heic"}, {"Web", "/web.webp"}}), "application/rss+xml");
    FLICKR_Mode& m = start(server.url("/feed.xml"));
    ASSERT_TRUE(m.anyLoaded);
    quickHolds = true;
    // Two full rounds, so the HEIC would have had a second chance to be asked for.
    const Events events = run(4);
    EXPECT_EQ(events, (Events{"card Formats", "Web", "card Formats", "Web"}));
    // The width of 16 shows that the WebP was really decoded, not just that its title came up.
    EXPECT_EQ(m.slides[static_cast<std::size_t>(m.currentSlide)].picture.pictureWidth, 16);
    EXPECT_EQ(heicAsked, 0) << "a HEIC from the web is never fetched";
}

TEST_F(PhotoSourcesTest, ASourceWhosePicturesAllFailGivesWayToTheNext) {
    write(folder("broken.jpg"), "not a JPEG at all");
    write(folder("sub/broken.png"), "\x89PNG\r\n\x1a\nshort");
    server.serve("/pages.xml", pictureFeed("Pages", {{"One", "/page.jpg"}, {"Two", "/none.jpg"}}), "application/rss+xml");
    tag("sky", {{"s1", "/a.jpg", ""}});
    FLICKR_Mode& m = start(folder("") + ";" + server.url("/pages.xml") + ";sky");
    // Both failing sources count as loaded, because listing pictures is enough; whether one can be
    // decoded is found out only later. That is why their cards still appear in the events below.
    ASSERT_TRUE(m.anyLoaded);
    quickHolds = true;
    EXPECT_EQ(run(5), (Events{"card photos", "card Pages", "card sky", "s1", "card photos"}));
}

TEST_F(PhotoSourcesTest, WhenNoPictureOfAnySourceCanBeShownTheNoticeComes) {
    server.serve("/pages.xml", pictureFeed("Pages", {{"One", "/page.jpg"}}), "application/rss+xml");
    FLICKR_Mode& m = start(server.url("/pages.xml"));
    ASSERT_TRUE(m.anyLoaded) << "the feed itself loaded";
    // `anyLoaded` starts true and falls once the only picture has failed. The frame limit ends the
    // test if that never happens.
    for (int frame = 0; frame < 5000 && m.anyLoaded; ++frame) shows.first().render();
    EXPECT_FALSE(m.anyLoaded);
    EXPECT_TRUE(m.view.notice);
}

TEST_F(PhotoSourcesTest, AFolderThatVanishesMidShowGivesWayToTheNext) {
    const std::string jpeg = fixture("pictures/photo_240x180.jpg");
    for (const char* name : {"one.jpg", "two.jpg", "three.jpg"}) write(folder(name), jpeg);
    tag("sky", {{"s1", "/a.jpg", ""}});
    FLICKR_Mode& m = start(folder("") + ";sky");
    // quickHolds is still off here, so the first photo keeps its full hold and the folder can be
    // removed before the second is requested.
    const Events first = run(2);
    // The folder is shuffled, so any of the three may come first; the expected title is taken from
    // the current slide.
    ASSERT_EQ(first, (Events{"card photos", m.slides[static_cast<std::size_t>(m.currentSlide)].title}));
    ASSERT_EQ(m.slides[static_cast<std::size_t>(m.currentSlide)].hold, kHoldFrames) << "the next photo not asked for yet";
    fs::remove_all(folder(""));
    quickHolds = true;
    // Two photos of the folder had not been shown yet. With their files gone, the next event must
    // be the other source's card, not one of their titles.
    EXPECT_EQ(run(2), (Events{"card sky", "s1"}));
}

// A camera's photo is shown shrunk to the screen: its texture holds what the
// screen shows (the next power of two), not the picture's own thousands of pixels.
TEST_F(PhotoSourcesTest, ALargePhotoIsSizedForTheScreenItIsShownOn) {
    struct Case {
        int width, height;
    };
    // One picture for each limit. On the 768 pixel high screen 2400x1600 is shown 28 units wide,
    // 896 by about 597 pixels, and 1000x2500 is shown 20 units high, 256 by 640.
    for (Case c : {Case{2400, 1600}, {1000, 2500}}) {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(c.width) * c.height * 4, 0x80);
        // writePng() is used here instead of write(), so the folder has to be made first. The
        // second case overwrites the first one's file.
        fs::create_directories(folder(""));
        ASSERT_TRUE(io::writePng(folder("large.png"), c.width, c.height, rgba));
        FLICKR_Mode& m = start(folder(""));
        ASSERT_TRUE(m.anyLoaded);
        std::vector<std::string> events;
        // Frames, not time: the loader may take a while (sanitizers) to decode it.
        for (int frame = 0; frame < 20000 && events.size() < 2; ++frame) {
            const Events more = run(1, 1);
            events.insert(events.end(), more.begin(), more.end());
        }
        ASSERT_EQ(events.size(), 2u) << "the card and the photo";
        const PictureTexture& picture = m.slides[static_cast<std::size_t>(m.currentSlide)].picture;
        // pictureWidth and pictureHeight keep the size of the file, while width and height,
        // checked below, are those of the texture.
        EXPECT_EQ(picture.pictureWidth, c.width);
        EXPECT_EQ(picture.pictureHeight, c.height);
        const FLICKR_Mode::Extent e = FLICKR_Mode::photoExtent(c.width, c.height, shows.first().display.screenHeight);
        const float perUnit = static_cast<float>(shows.first().display.screenHeight) / 24;
        const float shownWidth = (e.right - e.left) * perUnit, shownHeight = (e.top - e.bottom) * perUnit;
        // The next power of two is at least the size shown and less than twice it. For 256 by 640
        // pixels that allows a texture of 256 by 1024.
        EXPECT_GE(picture.width, shownWidth) << c.width << "x" << c.height << ": never enlarged on screen";
        EXPECT_GE(picture.height, shownHeight) << c.width << "x" << c.height;
        EXPECT_LT(picture.width, 2 * shownWidth) << c.width << "x" << c.height;
        EXPECT_LT(picture.height, 2 * shownHeight) << c.width << "x" << c.height;
        shows.first().shutDown();
    }
}

TEST_F(PhotoSourcesTest, AFolderWithNoPicturesAndAMissingOneLoadNothing) {
    write(folder("notes.txt"), "words");
    // Two ways to have nothing: a folder with no picture in it and a path that does not exist.
    FLICKR_Mode& m = start(folder("") + ";" + here.file("missing"));
    EXPECT_FALSE(m.anyLoaded);
}
}  // namespace
