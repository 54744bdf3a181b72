// What reaches the system's "open". For a local file where it takes file://
// URLs (Linux): the file's absolute path, every byte but the plain ones
// encoded; a folder, a missing file or another scheme never. On Windows:
// web addresses, encoded, and the program's own existing files; never
// another scheme.
#include "io/open_url.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {
// Replaces the system's "open" with a recorder, calls io::openUrl, and checks both its result and
// the exact text that was handed on. The Linux test covers local files; the Windows fixture
// installs the same kind of recorder for each test and covers web addresses and native paths. The
// recorder refers to a list owned by the test or fixture, so it has to be taken out before that
// list is destroyed.
TEST(OpenUrl, ALocalFileGoesAsAnEncodedFileUrlAndNothingElseDoes) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows hands over the path (OpenRequestTest below)";
#endif
    std::vector<std::string> opened;
    platform::testing::setUrlOpener([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    TempDir dir;
    const std::string list = dir.file("my feeds;$(id) é.txt");
    ASSERT_TRUE(platform::replaceFile(list, "[RSS:feeds]\n", false));
    const std::string refusedTargets[] = {dir.path(), dir.file("missing.txt"), "file://" + list, ""};
    for (const std::string& refused : refusedTargets)
        EXPECT_FALSE(io::openUrl(refused)) << refused;
    EXPECT_TRUE(io::openUrl(list));
    platform::testing::setUrlOpener(nullptr);

    // The URL carries the resolved path, so the temporary folder is resolved too, in case a link
    // leads to it. In the name, a space becomes %20, the semicolon %3B, and é, two bytes in UTF-8,
    // becomes %C3%A9.
    const std::string real = std::filesystem::canonical(dir.path()).string();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + real + "/my%20feeds%3B%24%28id%29%20%C3%A9.txt");
}

#ifdef _WIN32
class OpenRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::setUrlOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    void TearDown() override { platform::testing::setUrlOpener(nullptr); }
    std::vector<std::string> opened;
};

TEST_F(OpenRequestTest, OnlyWebAddressesAndExistingFilesReachTheShell) {
    for (const char* refused : {"javascript:alert(1)", "file:///C:/windows/system32/notepad.exe", "mailto:a@b.example",
                                "ms-settings:display", "shell:startup", "cmd /c calc", "", "C:\\no\\such\\file.txt"})
        EXPECT_FALSE(io::openUrl(refused)) << refused;
    EXPECT_TRUE(opened.empty());

    EXPECT_TRUE(io::openUrl("HTTPS://news.example/a b?q=\"x\"&r=<y>|`x`"));
    ASSERT_EQ(opened.size(), 1u);
    // The scheme keeps its capitals, and the characters that divide a query (?, = and &) stay as
    // they are.
    EXPECT_EQ(opened[0], "HTTPS://news.example/a%20b?q=%22x%22&r=%3Cy%3E%7C%60x%60");
}

TEST_F(OpenRequestTest, AFileIsHandedOverByItsFullWindowsPath) {
    TempDir dir;
    const std::string list = dir.path() + "/tarvo_feeds.txt";
    ASSERT_TRUE(platform::replaceFile(list, "[RSS:feeds]\n", false));
    ASSERT_TRUE(io::openUrl(list));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find(":\\"), std::string::npos) << opened[0];
    // The path was built with a forward slash before the name, so finding none shows that the
    // separators were converted.
    EXPECT_EQ(opened[0].find('/'), std::string::npos) << opened[0];
    EXPECT_FALSE(io::openUrl(dir.path())) << "a folder is not opened";
}
#endif
}  // namespace
