// The command line: screen-saver switches in every spelling, our own options, bad input.
#include "platform/launch.h"
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace {
// Checks how argument lists, given without the program's name, become SaverOptions. Most tests
// call parseCommandLine directly; the last two go through parseLaunch, where the LaunchConventions
// passed in decide whether a missing or unknown switch means configure or is handled as the plain
// parser does. The tables use fresh options for each row, so nothing carries over from the row
// before.
struct Case {
    std::vector<std::string> args;
    SaverAction action;
    unsigned long windowId = 0;
};

// Switches work with a slash or a dash and in either case, and a preview's window id may follow as
// its own argument or after a colon. Ids are decimal or hexadecimal: 0x2c00007 and 46137351 are
// the same number, so both rows must give the same window.
TEST(CommandLine, UnderstandsEverySpelling) {
    const std::vector<Case> cases = {
        {{}, SaverAction::Window},
        {{"-window"}, SaverAction::Window},
        {{"/s"}, SaverAction::Fullscreen},
        {{"-S"}, SaverAction::Fullscreen},
        {{"/S"}, SaverAction::Fullscreen},
        {{"/p", "1234"}, SaverAction::Preview, 1234},
        {{"/p:0x1a"}, SaverAction::Preview, 0x1a},
        {{"/c"}, SaverAction::Configure},
        {{"/c:1234"}, SaverAction::Configure, 1234},
        {{"-C"}, SaverAction::Configure},
        {{"/a"}, SaverAction::Password},
        {{"-root"}, SaverAction::Foreign, 0},
        {{"--root"}, SaverAction::Foreign, 0},
        {{"-window-id", "0x2c00007"}, SaverAction::Foreign, 0x2c00007},
        {{"-window-id", "46137351"}, SaverAction::Foreign, 46137351},
        {{"--help"}, SaverAction::Help},
        {{"--version"}, SaverAction::Version},
        {{"--check-feeds"}, SaverAction::CheckFeeds},
        {{"-root", "-fps"}, SaverAction::Foreign},
#ifndef _WIN32
        {{"--add-to-xscreensaver"}, SaverAction::AddToXScreenSaver},
        {{"--remove-from-xscreensaver"}, SaverAction::RemoveFromXScreenSaver},
#endif
    };
    for (const auto& c : cases) {
        SaverOptions options;
        std::string error;
        ASSERT_TRUE(parseCommandLine(c.args, options, error)) << error;
        EXPECT_EQ(options.action, c.action) << (c.args.empty() ? "(none)" : c.args[0]);
        // Rows that name no id expect 0, so a switch without one must leave windowId at 0.
        EXPECT_EQ(options.windowId, c.windowId);
    }
}

TEST(CommandLine, XScreenSaversListIsNoBusinessOfWindows) {
    SaverOptions options;
    std::string error;
    // Kept rather than checked at once, because the right answer differs by system.
    const bool known = parseCommandLine({"--add-to-xscreensaver"}, options, error);
#ifdef _WIN32
    EXPECT_FALSE(known);
    // rfind from position 0 can only match at the start, so the message has to begin with these
    // words.
    EXPECT_EQ(error.rfind("unknown option", 0), 0u) << error;
#else
    EXPECT_TRUE(known) << error;
#endif
    // Refused on both systems: on Windows the switches are unknown, elsewhere the two ask for
    // different actions in one command line.
    EXPECT_FALSE(parseCommandLine({"--add-to-xscreensaver", "--remove-from-xscreensaver"}, options, error));
}

TEST(CommandLine, SnapshotTakesItsOptions) {
    SaverOptions options;
    std::string error;
    ASSERT_TRUE(parseCommandLine({"--snapshot", "out.png", "--frames", "7", "--size", "800x600", "--mode", "2"},
                                 options, error))
        << error;
    EXPECT_EQ(options.action, SaverAction::Snapshot);
    EXPECT_EQ(options.snapshotPath, "out.png");
    EXPECT_EQ(options.frames, 7);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_EQ(options.mode, 2);
}

// Mode and feed list are separate from the action: they may stand beside any of these switches,
// with one dash or two, and must not change which action is chosen.
TEST(CommandLine, ModeAndFeedListGoWithEveryWayOfRunning) {
    struct Case {
        std::vector<std::string> args;
        SaverAction action;
        int mode;
        std::string feeds;
    };
    // A mode of -1 means none was given, since 0 is a real mode, as the -root row shows. An empty
    // feed list likewise means no --feeds.
    const Case cases[] = {
        {{"-window", "--mode", "1", "--feeds", "/tmp/list.txt"}, SaverAction::Window, 1, "/tmp/list.txt"},
        {{"/s", "-mode", "2"}, SaverAction::Fullscreen, 2, ""},
        {{"-root", "-feeds", "l.txt", "--mode", "0"}, SaverAction::Foreign, 0, "l.txt"},
        {{"-window-id", "0x2a", "--mode", "1"}, SaverAction::Foreign, 1, ""},
        {{"--check-feeds", "--feeds", "x"}, SaverAction::CheckFeeds, -1, "x"},
    };
    for (const auto& c : cases) {
        SaverOptions options;
        std::string error;
        ASSERT_TRUE(parseCommandLine(c.args, options, error)) << c.args[0] << ": " << error;
        EXPECT_EQ(options.action, c.action) << c.args[0];
        EXPECT_EQ(options.mode, c.mode) << c.args[0];
        EXPECT_EQ(options.feedList, c.feeds) << c.args[0];
    }
}

TEST(CommandLine, RefusesWhatItDoesNotUnderstand) {
    // Covers values that are missing, zero, out of range or too long for any integer type, and
    // numbers with something wrong behind them: 12ab must not pass as 12, nor 0x as 0. A bare s
    // without a dash or slash is no switch, an empty feed list is no list, and /s with /c asks for
    // two actions.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"s"},
        {"/p"},               {"/p", "window"},
        {"-window-id", "0"},  {"-window-id", "12ab"},
        {"-window-id", "0x"}, {"-window-id", "99999999999999999999999"},
        {"--snapshot"},       {"--snapshot", "a.png", "--size", "100"},
        {"--snapshot", "a.png", "--size", "0x0"}, {"--snapshot", "a.png", "--mode", "3"},
        {"--snapshot", "a.png", "--frames", "-1"}, {"--mode", "7"},
        {"-window", "--mode", "x"}, {"--feeds"}, {"-window", "--feeds", ""},
        {"/s", "/c"},
    };
    for (const auto& args : bad) {
        SaverOptions options;
        std::string error;
        EXPECT_FALSE(parseCommandLine(args, options, error)) << args[0];
        // A refusal must always give a reason, and one that fits on a single line.
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}
// Windows starts a saver with no switch, or one the saver does not know, to
// mean "configure"; a known switch with a bad value is still refused.
TEST(CommandLine, TheSystemsRulesForNoSwitchAndUnknownOnes) {
    // The rules are passed in rather than taken from the system, so both sets are tested wherever
    // this runs. Under the defaults in elsewhere, no switch opens a window and /x is refused.
    const platform::LaunchConventions windows{true, true, true}, elsewhere{};
    struct Case {
        std::vector<std::string> args;
        platform::LaunchConventions rules;
        bool ok;
        SaverAction action;
    } cases[] = {
        {{}, windows, true, SaverAction::Configure},
        {{"/x"}, windows, true, SaverAction::Configure},
        {{"-Q:12"}, windows, true, SaverAction::Configure},
        {{"/S"}, windows, true, SaverAction::Fullscreen},
        {{"-s"}, windows, true, SaverAction::Fullscreen},
        {{"/c:1234"}, windows, true, SaverAction::Configure},
        {{"/P", "4242"}, windows, true, SaverAction::Preview},
        {{"/p", "0"}, windows, false, SaverAction::Window},
        {{"/p", "window"}, windows, false, SaverAction::Window},
        {{"/p"}, windows, false, SaverAction::Window},
        {{}, elsewhere, true, SaverAction::Window},
        {{"/x"}, elsewhere, false, SaverAction::Window},
    };
    for (const auto& c : cases) {
        SaverOptions options;
        std::string error;
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(parseLaunch(c.args, c.rules, options, error), c.ok) << what;
        // In rows that expect a refusal the action is only a filler and is not compared; there the
        // error text is checked instead.
        if (c.ok) EXPECT_EQ(options.action, c.action) << what;
        else EXPECT_FALSE(error.empty()) << what;
    }
}

// Windows names the window the settings belong to after a colon; the dialog
// opens whatever follows, owned by nothing when that is no window id.
TEST(CommandLine, TheSettingsOwnerFollowsTheColon) {
    // Unlike /p, where a bad id is refused, a bad owner after /c: still opens the dialog and
    // counts as 0. So -5 must not wrap round to a huge id, and a number too long for 64 bits must
    // not be cut down to some other window's.
    const platform::LaunchConventions windows{true, true, true};
    const struct {
        std::vector<std::string> args;
        std::uint64_t owner;
    } cases[] = {
        {{"/c"}, 0},
        {{"/c:1234"}, 1234},
        {{"/C:0x2c00a4"}, 0x2c00a4},
        {{"-c:4242"}, 4242},
        {{"/c:"}, 0},
        {{"/c:0"}, 0},
        {{"/c:-5"}, 0},
        {{"/c:desk"}, 0},
        {{"/c:99999999999999999999999"}, 0},
        {{"/c", "1234"}, 0},  // a separate number is an unknown argument: configure, with no owner
        {{}, 0},
    };
    for (const auto& c : cases) {
        SaverOptions options;
        std::string error;
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        // Every row has to be accepted, the ones with a useless owner included.
        ASSERT_TRUE(parseLaunch(c.args, windows, options, error)) << what << ": " << error;
        EXPECT_EQ(options.action, SaverAction::Configure) << what;
        EXPECT_EQ(options.windowId, c.owner) << what;
    }
}
}  // namespace
