// What reaches the shell's "open" on Windows: web addresses, encoded, and
// the program's own existing files; never another scheme.
#include "io/open_url.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Swaps the shell's opener for a recorder, so the tests see exactly what would be handed over and
// no program starts.
class OpenRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder holds this, so it must be removed in TearDown before the fixture is
        // destroyed.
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
    // A false result alone could still follow a launch; the empty list shows the opener was never
    // called.
    EXPECT_TRUE(opened.empty());

    EXPECT_TRUE(io::openUrl("HTTPS://news.example/a b?q=\"x\"&r=<y>|`x`"));
    ASSERT_EQ(opened.size(), 1u);
    // The scheme matches in any case and keeps its capitals. Space, quotes, angle brackets, bar
    // and backtick are percent-encoded, while ? = & stay as they are.
    EXPECT_EQ(opened[0], "HTTPS://news.example/a%20b?q=%22x%22&r=%3Cy%3E%7C%60x%60");
}

TEST_F(OpenRequestTest, AFileIsHandedOverByItsFullWindowsPath) {
    TempDir dir;
    const std::string list = dir.path() + "/tarvo_feeds.txt";
    // The file must exist first, as a path to nothing is refused.
    ASSERT_TRUE(platform::replaceFile(list, "[RSS:feeds]\n", false));
    ASSERT_TRUE(io::openUrl(list));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find(":\\"), std::string::npos) << opened[0];
    // The path was joined with "/", so finding none proves the separators were converted.
    EXPECT_EQ(opened[0].find('/'), std::string::npos) << opened[0];
    EXPECT_FALSE(io::openUrl(dir.path())) << "a folder is not opened";
}
}  // namespace
