// The picture walk on real folders: which files count as pictures,
// hidden entries, links that loop or lead twice to one folder, batches of any
// size, a root that is not a folder, cancelling, the depth limit.
#include "io/picture_walk.h"
#include "platform/files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;

// A UTF-8 path as the file system's path (on Linux, its bytes as they are).
fs::path pathOf(const std::string& text) {
#ifdef _WIN32
    // A path built from char8_t text is read as UTF-8; built from plain char it would be read in
    // the system's code page on Windows.
    return fs::path(std::u8string(text.begin(), text.end()));
#else
    return fs::path(text);
#endif
}

// Makes the parent folders first, as opening a stream does not create them. The default content is
// one byte because an empty file is not listed as a picture.
void write(const std::string& path, std::string_view bytes = "x") {
    fs::create_directories(pathOf(path).parent_path());
    std::ofstream(pathOf(path), std::ios::binary) << bytes;
}

// The file a listed path leads to: links are only made on POSIX.
fs::path real(const std::string& path) {
#ifdef _WIN32
    return pathOf(path);
#else
    // Resolves links and throws if the path does not exist, so a file must be written before its
    // real path is taken.
    return fs::canonical(path);
#endif
}

// Built by appending: GCC 12 warns wrongly about "text" + std::string.
std::string numbered(const char* name, int number) {
    std::string text = name;
    text += std::to_string(number);
    return text;
}

struct Listing {
    std::vector<std::string> paths;
    int calls = 0;
};

// Every path of the walk, `batch` at a time; a walk that would not end fails.
Listing listAll(io::PictureWalk& walk, std::size_t batch) {
    Listing listing;
    bool more = true;
    while (more && listing.calls < 1000000) {
        // next appends to the list it is given, so the batch limit is checked on the growth of the
        // list and not on its size.
        std::size_t before = listing.paths.size();
        more = walk.next(listing.paths, batch);
        ++listing.calls;
        EXPECT_LE(listing.paths.size() - before, batch);
    }
    EXPECT_FALSE(more) << "the walk did not end";
    return listing;
}

// Compares listings by the file each path leads to, sorted, so neither the walk's order nor the
// link it went through matters.
std::vector<fs::path> reals(const std::vector<std::string>& paths) {
    std::vector<fs::path> out;
    for (const std::string& path : paths) out.push_back(real(path));
    std::sort(out.begin(), out.end());
    return out;
}

class PictureWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Extensions count in any case. "folder.jpg/in.png" makes a folder with a picture's name:
        // it must be entered, not listed.
        for (const char* name : {"a.jpg", "B.JPEG", "c.Png", "d.tga", "e.JPE", "f.webp", "g.HEIC", "h.heif", "i.Hif", "sub/one.jpg", "sub/deep/two.PNG",
                                 "sub/deep/deeper/three.jpg", "folder.jpg/in.png"})
            picture(name);
        // None of these go into expected: names that are only an extension, names whose last
        // extension is not a picture's, and anything with a leading dot on itself or on a folder
        // above it.
        const char* unlisted[] = {"notes.txt", "jpg", "a.jpg.txt", "heic", "b.webp.part", "tga", ".hidden.jpg", ".secret/inner.jpg",
                                  ".secret/deeper/inner.png", "sub/.cache/thumb.png"};
        for (const char* name : unlisted) write(root.file(name));
        write(root.file("empty.jpg"), "");
        picture("sub/caf\xc3\xa9.jpg");
#ifdef _WIN32
        // Hidden and system entries by their attribute, not their name.
        write(root.file("shy.jpg"));
        write(root.file("shy folder/inner.jpg"));
        write(root.file("system.png"));
        SetFileAttributesW(pathOf(root.file("shy.jpg")).c_str(), FILE_ATTRIBUTE_HIDDEN);
        SetFileAttributesW(pathOf(root.file("shy folder")).c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
        SetFileAttributesW(pathOf(root.file("system.png")).c_str(), FILE_ATTRIBUTE_SYSTEM);
#else
        // Names need not be UTF-8 on Linux; the file still opens by its bytes.
        picture("sub/bad\xff\xfe.jpg");
        // A link back to an ancestor, two links to one folder outside the
        // root, a link to a picture, a link to nothing.
        fs::create_directory_symlink("../..", root.file("sub/deep/loop"));
        write(outside.file("shared/s.jpg"));
        // The folder is reachable as alias1 and as sub/alias2 but its picture is expected once.
        // The real path is stored because either alias may be the one listed.
        expected.push_back(real(outside.file("shared/s.jpg")));
        fs::create_directory_symlink(outside.file("shared"), root.file("alias1"));
        fs::create_directory_symlink(outside.file("shared"), root.file("sub/alias2"));
        write(outside.file("target.png"));
        expected.push_back(real(outside.file("target.png")));
        fs::create_symlink(outside.file("target.png"), root.file("link.png"));
        // Has a picture's extension but leads to no file, so it is not expected; the hidden link
        // below is left out for its own name although its target is visible.
        fs::create_symlink(outside.file("nothing.png"), root.file("broken.png"));
        fs::create_symlink(outside.file("shared/s.jpg"), root.file(".hidden-link.jpg"));
#endif
        std::sort(expected.begin(), expected.end());
    }
    // The order matters: real needs the file to exist. SetUp sorts expected at the end, so a
    // picture added after that would break the comparison with reals.
    void picture(const std::string& name) {
        write(root.file(name));
        expected.push_back(real(root.file(name)));
    }
    TempDir root;
    TempDir outside;
    std::vector<fs::path> expected;
};

TEST_F(PictureWalkTest, ListsEachPictureOnceWhateverTheBatchSize) {
    // A batch of 1 makes the walk stop and resume after every path, in the middle of folders too;
    // 100000 is more than the tree holds.
    for (std::size_t batch : {std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{100000}}) {
        SCOPED_TRACE(batch);
        io::PictureWalk walk(root.path());
        Listing listing = listAll(walk, batch);
        EXPECT_EQ(reals(listing.paths), expected);
        EXPECT_EQ(listing.paths.size(), expected.size()) << "a picture listed twice";
        // rfind from position 0 is a test for a prefix: paths start with the root as it was given,
        // even when a link led outside it.
        for (const std::string& path : listing.paths) EXPECT_EQ(path.rfind(root.path() + "/", 0), 0u) << path;
        EXPECT_FALSE(walk.rootMissing());
        // Hidden entries, empty files, links to nothing and folders already seen are passed over
        // without being counted.
        EXPECT_EQ(walk.skipped(), 0u);
        std::vector<std::string> after;
        // A walk that has ended stays ended: another call returns false and adds nothing.
        EXPECT_FALSE(walk.next(after, 10));
        EXPECT_TRUE(after.empty());
    }
}

#ifdef _WIN32
TEST_F(PictureWalkTest, TakesBackslashes) {
    std::string backslashed = root.path();
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    io::PictureWalk walk(backslashed);
    EXPECT_EQ(reals(listAll(walk, 5).paths), expected);
}

TEST_F(PictureWalkTest, SkipsAndCountsFilesLeftInTheCloud) {
    const std::wstring away = pathOf(root.file("sub/away.jpg")).wstring();
    write(root.file("sub/away.jpg"));
    SetFileAttributesW(away.c_str(), FILE_ATTRIBUTE_OFFLINE);
    // Wine keeps the hidden, system, archive and read-only attributes only.
    if (!(GetFileAttributesW(away.c_str()) & FILE_ATTRIBUTE_OFFLINE))
        GTEST_SKIP() << "the file system drops the offline attribute";
    io::PictureWalk walk(root.path());
    // away.jpg was written without picture(), so expected lacks it; the walk must leave it out and
    // count it once.
    EXPECT_EQ(reals(listAll(walk, 5).paths), expected);
    EXPECT_EQ(walk.skipped(), 1u);
}
#endif

TEST(PictureWalk, ARootThatIsNoFolderIsMissing) {
    TempDir dir;
    write(dir.file("photo.jpg"));
    for (const std::string& root : {dir.file("nowhere"), dir.file("photo.jpg"), std::string()}) {
        SCOPED_TRACE(root);
        io::PictureWalk walk(root);
        std::vector<std::string> paths;
        EXPECT_FALSE(walk.next(paths, 10));
        EXPECT_TRUE(paths.empty());
        EXPECT_TRUE(walk.rootMissing());
    }
    // The ending slash must not be doubled: the listed path equals the one dir.file builds from
    // the folder without it.
    io::PictureWalk slashEnded(dir.path() + "/");
    EXPECT_EQ(listAll(slashEnded, 10).paths, std::vector<std::string>{dir.file("photo.jpg")});
    EXPECT_FALSE(slashEnded.rootMissing());
}

TEST(PictureWalk, CancellingEndsTheWalk) {
    TempDir dir;
    // Spreads 50 files over five folders, ten in each; i = 7 gives f2/p7.jpg. One path is taken
    // before cancelling, so plenty of work is left to stop.
    for (int i = 0; i < 50; ++i) write(dir.file(numbered("f", i % 5) + numbered("/p", i) + ".jpg"));
    io::CancelToken token;
    io::PictureWalk walk(dir.path());
    std::vector<std::string> paths;
    ASSERT_TRUE(walk.next(paths, 1, &token));
    token.cancel();
    std::size_t listed = paths.size();
    EXPECT_FALSE(walk.next(paths, 100, &token));
    // No token is passed this time: the walk itself has ended and can't be resumed by leaving the
    // token out.
    EXPECT_FALSE(walk.next(paths, 100));
    EXPECT_EQ(paths.size(), listed);

    io::PictureWalk never(dir.path());
    // A token cancelled before the first call stops a new walk before it lists anything.
    EXPECT_FALSE(never.next(paths, 100, &token));
    EXPECT_EQ(paths.size(), listed);
}

TEST(PictureWalk, StopsAtTheDepthLimitAndCountsIt) {
    TempDir dir;
    std::string folder = dir.path();
    std::vector<std::string> expected;
    // Depth 0 is the root itself, so the folder exactly at the limit is still listed. Three more
    // levels are made below it.
    for (int depth = 0; depth <= io::kMaxPictureWalkDepth + 3; ++depth) {
        write(folder + "/p.jpg");
        if (depth <= io::kMaxPictureWalkDepth) expected.push_back(folder + "/p.jpg");
        folder += "/d";
    }
    io::PictureWalk walk(dir.path());
    std::vector<std::string> paths = listAll(walk, 7).paths;
    std::sort(paths.begin(), paths.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paths, expected);
    // Only the first folder past the limit is counted. The two beneath it are never reached, so
    // the count is 1 and not 3.
    EXPECT_EQ(walk.skipped(), 1u);
}

#ifndef _WIN32
TEST(PictureWalk, AnUnreadableSubfolderIsSkippedAndCounted) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    TempDir dir;
    write(dir.file("open/a.jpg"));
    write(dir.file("closed/b.jpg"));
    // With no permissions at all, the folder can't be opened by its owner. The checks that follow
    // are EXPECTs, which carry on after a failure, so the mode is given back and the folder can be
    // emptied.
    ASSERT_EQ(::chmod(dir.file("closed").c_str(), 0), 0);
    io::PictureWalk walk(dir.path());
    EXPECT_EQ(listAll(walk, 10).paths, std::vector<std::string>{dir.file("open/a.jpg")});
    EXPECT_EQ(walk.skipped(), 1u);
    ::chmod(dir.file("closed").c_str(), 0700);
}
#endif

TEST(PictureWalk, ListsTwentyThousandPicturesInBatches) {
    TempDir dir;
    std::vector<std::string> expected;
    for (int folder = 0; folder < 40; ++folder) {
        // Odd folders keep their files one level deeper: folder 3 gives f3/nested, and f3 itself
        // then holds no picture.
        std::string path = dir.file(numbered("f", folder) + (folder % 2 ? "/nested" : ""));
        // Made once for each folder, and the files are opened directly: write would check the
        // parent folders again for each of the 20000.
        fs::create_directories(pathOf(path));
        for (int i = 0; i < 500; ++i) {
            expected.push_back(path + "/" + std::to_string(i) + ".jpg");
            std::ofstream(pathOf(expected.back()), std::ios::binary) << 'x';
        }
    }
    io::PictureWalk walk(dir.path());
    // At 500 paths a call at most, the 20000 pictures take at least 40 calls, so the walk must
    // keep its place across many folders.
    std::vector<std::string> paths = listAll(walk, 500).paths;
    std::sort(paths.begin(), paths.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paths, expected);
}

}  // namespace
