// What the settings window learns of XScreenSaver's own options for Tarvo
// from the user's list of hacks: the first enabled entry that runs Tarvo
// counts, with its mode and its feed list.
#include "settings/xscreensaver_options.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {
// Writes one ~/.xscreensaver text after another and compares the mode and feed list that
// xscreensaverOptions reports with the row's. The fixture points HOME at a temporary folder for
// each row and puts it back afterwards, so the user's own file is not read. Empty expectations
// mean no option was found, whether the file is missing, Tarvo is not listed or its entry is
// disabled.
struct Case {
    const char* name;
    const char* file;  // nullptr: no ~/.xscreensaver
    std::optional<int> mode;
    std::optional<std::string> feedList;  // "~" stands for the home folder
};

const Case kCases[] = {
    {"no file", nullptr, std::nullopt, std::nullopt},
    {"Tarvo not listed", "programs: \\\n  GL: maze --root \\n\\\n\nlock: False\n", std::nullopt, std::nullopt},
    {"the remembered mode", "programs: \\\n  GL: tarvo --root \\n\\\n\nlock: False\n", std::nullopt, std::nullopt},
    {"a mode and a feed list, the escape after them",
     "programs: \\\n  GL: tarvo --root --mode 2 --feeds /srv/list.txt\\n\\\n\nlock: False\n", 2, "/srv/list.txt"},
    {"in the daemon's columns", "programs:\t\t\t\t\t\t\t\t      \\\n  GL: \t\t\t\ttarvo --root --mode 1\t\t\t\t    \\n\\\n\n", 1,
     std::nullopt},
    {"a feed list under home", "programs: \\\n  GL: tarvo --root --feeds ~/news.txt \\n\\\n\n", std::nullopt, "~/news.txt"},
    {"a disabled entry does not run", "programs: \\\n- GL: tarvo --root --mode 2 \\n\\\n\n", std::nullopt, std::nullopt},
    {"the enabled one after a disabled one",
     "programs: \\\n- GL: tarvo --root --mode 2 \\n\\\n  GL: tarvo --root --mode 0 \\n\\\n\n", 0, std::nullopt},
    {"a mode out of range is none", "programs: \\\n  GL: tarvo --root --mode 7 \\n\\\n\n", std::nullopt, std::nullopt},
    {"a file that is no list", "programs: \\\n  GL: tarvo --root --mode 2 \\", std::nullopt, std::nullopt},
};

class XScreenSaverOptionsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const char* home = std::getenv("HOME");
        // Copied, because changing HOME may invalidate the pointer getenv returned.
        savedHome = home ? home : "";
        setEnvironment("HOME", dir.path().c_str());
    }
    void TearDown() override { setEnvironment("HOME", savedHome.c_str()); }
    TempDir dir;
    std::string savedHome;
};
}  // namespace

TEST_P(XScreenSaverOptionsTest, ReadsTheEntryThatRuns) {
    const Case& c = GetParam();
    // The stream is a temporary: it is closed at the end of this statement, so the whole text is
    // on disk before it is read.
    if (c.file) std::ofstream(dir.file(".xscreensaver")) << c.file;
    const XScreenSaverOptions options = xscreensaverOptions();
    EXPECT_EQ(options.mode, c.mode);
    std::optional<std::string> feedList = c.feedList;
    // The options must carry the expanded path: ~/news.txt is expected as the temporary folder
    // followed by /news.txt.
    if (feedList && (*feedList)[0] == '~') feedList = dir.path() + feedList->substr(1);
    EXPECT_EQ(options.feedList, feedList);
}

INSTANTIATE_TEST_SUITE_P(Files, XScreenSaverOptionsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names: "no file" becomes no_file. Two rows must not end up with the
                             // same name.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });
