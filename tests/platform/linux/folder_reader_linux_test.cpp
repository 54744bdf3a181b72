// Where the user's pictures folder is: the XDG user-dirs file, read as the
// desktop's own tools write it, and ~/Pictures when it says nothing useful.
#include "platform/files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {
namespace fs = std::filesystem;

// The stream is a temporary, so it is closed, and the bytes are flushed to disk, before this
// returns; the code under test can open the file straight away.
void write(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// One row of the table: what the user-dirs file holds, whether a Pictures folder is there, and the
// answer wanted.
struct PicturesCase {
    const char* name;
    const char* userDirs;  // nullptr: no file
    bool picturesExists;
    const char* expected;  // "~" for the home folder; nullptr: nothing
};

class PicturesFolderTest : public ::testing::TestWithParam<PicturesCase> {};

TEST_P(PicturesFolderTest, ReadsTheUserDirsFile) {
    const PicturesCase& c = GetParam();
    TempDir home, config;
    // With a null text no file is made at all, which is a different case from an empty file.
    if (c.userDirs) write(config.file("user-dirs.dirs"), c.userDirs);
    if (c.picturesExists) fs::create_directory(home.file("Pictures"));
    std::string previousHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* previousConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied because a later change to the environment may invalidate the pointer getenv gave;
    // after this, previousConfig serves only to tell unset from set.
    std::string savedConfig = previousConfig ? previousConfig : "";
    setEnvironment("HOME", home.path().c_str());
    setEnvironment("XDG_CONFIG_HOME", config.path().c_str());
    // The answer is kept and the environment put back before any check, so the early return below
    // cannot leave the temporary folders in HOME for later tests.
    std::optional<std::string> folder = platform::picturesFolder();
    setEnvironment("HOME", previousHome.c_str());
    setEnvironment("XDG_CONFIG_HOME", previousConfig ? savedConfig.c_str() : nullptr);

    if (!c.expected) {
        // The message is only evaluated when the check fails, which is when folder holds a value
        // to dereference.
        EXPECT_FALSE(folder) << *folder;
        return;
    }
    std::string expected = c.expected;
    // The home folder differs on each run, so "~/Photos" becomes home.path() + "/Photos", while
    // "/srv/photos" is compared as it stands.
    if (expected.rfind("~", 0) == 0) expected = home.path() + expected.substr(1);
    EXPECT_EQ(folder.value_or("(nothing)"), expected);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of letters and digits. The two TurnedOff rows belong together: a setting that is just the home
// folder gives nothing, unless ~/Pictures exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturesFolderTest,
    ::testing::Values(
        PicturesCase{"NoFile", nullptr, false, "~/Pictures"},
        PicturesCase{"HomeRelative", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Photos\"\n", false,
                     "~/Photos"},
        PicturesCase{"Absolute", "# written by hand\nXDG_PICTURES_DIR=\"/srv/photos/\"\n", false, "/srv/photos"},
        PicturesCase{"LastLineWins", "XDG_PICTURES_DIR=\"$HOME/Old\"\n  XDG_PICTURES_DIR=\"$HOME/New\"\n", false,
                     "~/New"},
        PicturesCase{"Escaped", "XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" \\$ones\"\n", false,
                     "~/My \"Best\" $ones"},
        PicturesCase{"Commented", "#XDG_PICTURES_DIR=\"$HOME/Not\"\n", false, "~/Pictures"},
        PicturesCase{"Relative", "XDG_PICTURES_DIR=\"Photos\"\n", false, "~/Pictures"},
        PicturesCase{"OtherVariable", "XDG_PICTURES_DIRS=\"$HOME/Not\"\nXDG_PICTURES_DIR=\"$HOMEX/a\"\n", false,
                     "~/Pictures"},
        PicturesCase{"Unterminated", "XDG_PICTURES_DIR=\"$HOME/Half\n", false, "~/Pictures"},
        PicturesCase{"TurnedOff", "XDG_PICTURES_DIR=\"$HOME/\"\n", false, nullptr},
        PicturesCase{"TurnedOffButThere", "XDG_PICTURES_DIR=\"$HOME\"\n", true, "~/Pictures"}),
    [](const ::testing::TestParamInfo<PicturesCase>& info) { return std::string(info.param.name); });

}  // namespace
