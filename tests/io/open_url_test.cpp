// What reaches the system's "open" for a local file where it takes file://
// URLs (Linux): the file's absolute path, every byte but the plain ones
// encoded; a folder, a missing file or another scheme never.
#include "io/open_url.h"
#include "platform/files.h"
#include "platform/testing.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {
TEST(OpenUrl, ALocalFileGoesAsAnEncodedFileUrlAndNothingElseDoes) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows hands over the path (tests/windows/open_request_test.cpp)";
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

    const std::string real = std::filesystem::canonical(dir.path()).string();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + real + "/my%20feeds%3B%24%28id%29%20%C3%A9.txt");
}
}  // namespace
