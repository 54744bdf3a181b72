// Tarvo into XScreenSaver's list and out again: the file's other bytes kept,
// entries laid out as the file lays them out, files that cannot be read as a
// list refused.
#include "shell/xscreensaver_list.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace xscreensaver;

namespace {
// As the daemon writes it: tabs to column 32, "\n\" at column 76, a blank
// line after the list.
const std::string kWritten =
    "# XScreenSaver Preferences File\n"
    "mode:\t\trandom\n"
    "textProgram:\tfortune\n"
    "\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "-\t\t\t\tnoseguy --root\t\t\t\t    \\n\\\n"
    "\n"
    "\n"
    "pointerHysteresis:  10\n";
// The line end is left off, because it depends on where the entry stands: tests append "\\\n" when
// the list goes on and "\n" when this line ends it. The columns count out as "  GL: " (6), four
// tabs to 32, the command to 44, four tabs to 72 and four spaces to 76.
const std::string kTarvoInColumns = "  GL: \t\t\t\ttarvo --root\t\t\t\t    \\n";

// One row serves both directions: adding must turn `before` into `after`, and removing from
// `after` must give `before` or `removed`.
struct AddCase {
    const char* name;
    std::string before;
    std::string after;
    // Filled in for a last entry that lacked its \n. Adding has to close that entry first, and the
    // closing \n stays when Tarvo goes.
    std::string removed;  // what taking Tarvo out again gives; empty: `before`
};

const std::vector<AddCase>& addCases() {
    // In these literals "\\n" is the two characters that end an entry in the file, while "\\\n" is
    // a backslash and a real newline, which continue the line. If the old last line ended the
    // list, it gains a backslash and Tarvo's line ends the list instead; if it was continued into
    // a blank line, Tarvo's line is continued too.
    static const std::vector<AddCase> cases = {
        {"written by the daemon", kWritten,
         "# XScreenSaver Preferences File\n"
         "mode:\t\trandom\n"
         "textProgram:\tfortune\n"
         "\n"
         "programs:\t\t\t\t\t\t\t\t      \\\n"
         "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
         "  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
         "-\t\t\t\tnoseguy --root\t\t\t\t    \\n\\\n" +
             kTarvoInColumns + "\\\n" +
             "\n"
             "\n"
             "pointerHysteresis:  10\n",
         ""},
        {"written by hand", "mode: one\nprograms: \\\n  GL: maze --root \\n\\\n\nlock: False\n",
         "mode: one\nprograms: \\\n  GL: maze --root \\n\\\n  GL: tarvo --root \\n\\\n\nlock: False\n", ""},
        {"the last line ends the list", "*programs: \\\n  maze --root \\n\\\n  GL: hextrail --root \\n\n! more\n",
         "*programs: \\\n  maze --root \\n\\\n  GL: hextrail --root \\n\\\n  GL: tarvo --root \\n\n! more\n", ""},
        {"the last entry without its \\n", "programs: \\\n  maze --root \\n\\\n  qix --root\nlock: False\n",
         "programs: \\\n  maze --root \\n\\\n  qix --root\\n\\\n  GL: tarvo --root \\n\nlock: False\n",
         "programs: \\\n  maze --root \\n\\\n  qix --root\\n\nlock: False\n"},
        {"an empty list", "lock: False\nprograms:\n", "lock: False\nprograms:\\\n  GL: tarvo --root \\n\n", ""},
        {"no newline at the end", "programs: \\\n  maze --root \\n", "programs: \\\n  maze --root \\n\\\n  GL: tarvo --root \\n",
         ""},
        {"comments and look-alike names", "# programs: below\n! programs: x\ntextProgram: fortune\nprograms: \\\n  maze \\n\\\n\n",
         "# programs: below\n! programs: x\ntextProgram: fortune\nprograms: \\\n  maze \\n\\\n  GL: tarvo --root \\n\\\n\n", ""},
        {"a continued line that is no entry's end", "programs: maze \\n \\\n qix \\n\\\n\n",
         "programs: maze \\n \\\n qix \\n\\\n  GL: tarvo --root \\n\\\n\n", ""},
    };
    return cases;
}

TEST(XScreenSaverList, AddsOneEntryAtTheEndAndChangesNothingElse) {
    for (const AddCase& c : addCases()) {
        // Stops at the first row with a wrong outcome, since the text means nothing unless an
        // entry was added.
        ListEdit edit = addTarvo(c.before);
        ASSERT_EQ(edit.outcome, Outcome::Added) << c.name << ": " << edit.why;
        EXPECT_EQ(edit.text, c.after) << c.name;
        // The exact text is compared above. Parsing both versions also shows that the result still
        // reads as a list, one entry longer and with Tarvo last.
        std::vector<std::string> before, after;
        std::string why;
        ASSERT_TRUE(programEntries(c.before, before, why)) << c.name;
        ASSERT_TRUE(programEntries(edit.text, after, why)) << c.name;
        ASSERT_EQ(after.size(), before.size() + 1) << c.name;
        EXPECT_TRUE(runsTarvo(after.back())) << c.name;
    }
}

TEST(XScreenSaverList, RemovingWhatWasAddedGivesTheFileBack) {
    for (const AddCase& c : addCases()) {
        // Starts from the written-out `after`, not from addTarvo's result, so a fault in adding
        // cannot hide one in removing.
        ListEdit edit = removeTarvo(c.after);
        ASSERT_EQ(edit.outcome, Outcome::Removed) << c.name << ": " << edit.why;
        EXPECT_EQ(edit.text, c.removed.empty() ? c.before : c.removed) << c.name;
        // A second removal finds nothing, which shows that the first left no remnant that still
        // counts as Tarvo.
        EXPECT_EQ(removeTarvo(edit.text).outcome, Outcome::NotThere) << c.name;
    }
}

// An entry may carry "-", a visual name such as "GL:" and a folder before the program. For "GL:
// /usr/games/tarvo -root" the deciding part is the last piece of the path, "tarvo". A longer name,
// an argument or a folder that contains the word must not match, or removal would delete another
// hack's entry.
TEST(XScreenSaverList, KnowsTarvoByItsProgramName) {
    const std::pair<const char*, bool> cases[] = {
        {"GL: tarvo --root", true},
        {"  GL: \t\t\t\ttarvo --root\t\t", true},
        {"- GL: tarvo --root", true},
        {"-\t\t\t\ttarvo --root --mode 1 -fps", true},
        {"/usr/bin/tarvo --root", true},
        {"GL: /usr/games/tarvo -root", true},
        {"default: /usr/libexec/xscreensaver/tarvo", true},
        {"tarvo", true},
        {"GL: tarvo-old --root", false},
        {"xtarvo --root", false},
        {"GL: maze --root --name tarvo", false},
        {"/usr/share/tarvo/maze --root", false},
        {"", false},
    };
    for (const auto& [entry, tarvo] : cases) EXPECT_EQ(runsTarvo(entry), tarvo) << entry;
}

// Entries switched off with "-" count as well, so adding neither turns them on nor puts a second
// one beside them.
TEST(XScreenSaverList, AnEntryThatRunsTarvoAlreadyCounts) {
    for (const char* entry : {"  GL: tarvo --root", "-  GL: tarvo --root", "  tarvo --root --mode 2",
                              "  GL: /usr/bin/tarvo --root", "- /usr/games/tarvo -root"}) {
        // Tarvo stands between two other entries, so a look at the last entry alone would miss it.
        const std::string file = std::string("programs: \\\n  maze --root \\n\\\n") + entry + " \\n\\\n  qix --root \\n\n";
        ListEdit edit = addTarvo(file);
        EXPECT_EQ(edit.outcome, Outcome::AlreadyThere) << entry;
        // Without a change there is no text. A caller must check the outcome before writing, or it
        // would replace the file with nothing.
        EXPECT_TRUE(edit.text.empty()) << entry;
    }
}

TEST(XScreenSaverList, TakesOutEveryTarvoEntryEnabledOrNot) {
    struct Case {
        const char* name;
        std::string before, after;
    };
    // When the entry that ends the list goes, the one before it must lose its backslash: "maze
    // \\n\\\n" becomes "maze \\n\n". Otherwise the list would run on into the next line, such as
    // "x: 1". On a shared line just the entry and its \n are cut, so the spaces on both sides
    // remain and "qix" has two before it.
    const Case cases[] = {
        {"in the middle and at the end",
         "a: 1\nprograms: \\\n  maze \\n\\\n- GL: tarvo --root \\n\\\n  qix \\n\\\n  /usr/bin/tarvo -root --mode 1 \\n\\\n\nb: 2\n",
         "a: 1\nprograms: \\\n  maze \\n\\\n  qix \\n\\\n\nb: 2\n"},
        {"on the line that ends the list", "*programs: \\\n  maze \\n\\\n  GL: tarvo --root \\n\n",
         "*programs: \\\n  maze \\n\n"},
        {"two on the last lines", "programs: \\\n  maze \\n\\\n  tarvo \\n\\\n  GL: tarvo -root \\n\nx: 1\n",
         "programs: \\\n  maze \\n\nx: 1\n"},
        {"sharing a line with another", "programs: maze --root \\n tarvo --root \\n qix \\n\n", "programs: maze --root \\n  qix \\n\n"},
        {"the only one", "programs: \\\n  GL: tarvo --root \\n\\\n\n", "programs: \\\n\n"},
    };
    for (const Case& c : cases) {
        ListEdit edit = removeTarvo(c.before);
        ASSERT_EQ(edit.outcome, Outcome::Removed) << c.name << ": " << edit.why;
        EXPECT_EQ(edit.text, c.after) << c.name;
    }
    ListEdit none = removeTarvo(kWritten);
    EXPECT_EQ(none.outcome, Outcome::NotThere);
    EXPECT_TRUE(none.text.empty());
}

TEST(XScreenSaverList, RefusesWhatIsNoList) {
    // A backslash promises another line, so a file that stops after one is refused, even when the
    // backslash belongs to a resource other than the list. A commented-out "# programs:" does not
    // count as a list. The binary row passes its length, 8, because a plain C string would end at
    // the first zero byte, and its literal is split so that the E is not read as part of the hex
    // escape.
    const std::pair<const char*, std::string> cases[] = {
        {"an empty file", ""},
        {"no programs resource", "mode: one\nlock: False\n# programs: \\n\n"},
        {"a continuation at the end", "programs: \\\n  maze --root \\n\\"},
        {"a continuation into nothing", "programs: \\\n  maze --root \\n\\\n"},
        {"another resource continuing into nothing", "programs: maze \\n\nlock: \\\n"},
        // The daemon reads only the first line of such a list.
        {"CR LF line ends", "programs: \\\r\n  maze --root \\n\\\r\n\r\nlock: False\r\n"},
        {"two lists", "programs: maze \\n\nprograms: qix \\n\n"},
        {"binary bytes", std::string("\x7f" "ELF\0\0\x01\\", 8)},
    };
    for (const auto& [name, file] : cases) {
        // Adding and removing must refuse the same files, so neither can edit what the other could
        // not read.
        for (const ListEdit& edit : {addTarvo(file), removeTarvo(file)}) {
            EXPECT_EQ(edit.outcome, Outcome::Refused) << name;
            EXPECT_FALSE(edit.why.empty()) << name;
            // The reason has to fit on one line of output.
            EXPECT_EQ(edit.why.find('\n'), std::string::npos) << name;
        }
    }
}

TEST(XScreenSaverList, ANewUserFileHoldsTheSystemsListAndTarvo) {
    // Besides the list, this holds a mode and a hack's name, which must not be carried over. The
    // list's "*programs:" has to come out as "programs:", and hextrail's line, which ends the list
    // here, must gain a backslash.
    const std::string system =
        "! the system's settings\n"
        "*mode:\t\t\trandom\n"
        "*programs:\t\t\t\t\t\t\t\t      \\\n"
        "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
        "-\t\t\t\tpyro --root\t\t\t\t    \\n\\\n"
        "  GL: \t\t\t\thextrail --root\t\t\t\t    \\n\n"
        "\n"
        "*hacks.maze.name: Maze\n";
    ListEdit edit = newUserFile(system);
    ASSERT_EQ(edit.outcome, Outcome::Added) << edit.why;
    EXPECT_EQ(edit.text,
              "# XScreenSaver Preferences File\n"
              "# Made by tarvo --add-to-xscreensaver: the system's list of hacks and Tarvo.\n"
              "# XScreenSaver writes this file in full when its settings change.\n"
              "\n"
              "programs:\t\t\t\t\t\t\t\t      \\\n"
              "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
              "-\t\t\t\tpyro --root\t\t\t\t    \\n\\\n"
              "  GL: \t\t\t\thextrail --root\t\t\t\t    \\n\\\n" +
                  kTarvoInColumns + "\n\n");
    // With no list to copy there is nothing to build on, so the result is a refusal and not a list
    // of Tarvo alone.
    EXPECT_EQ(newUserFile("*mode: random\n").outcome, Outcome::Refused);
}

#ifndef _WIN32
// The commands on real files: HOME and the app-defaults file pointed at a
// temporary folder.
class XScreenSaverCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        const char* home = std::getenv("HOME");
        savedHome = home ? home : "";
        setenv("HOME", dir.path().c_str(), 1);
        // This names the file but does not create it; a test that wants system defaults writes
        // "XScreenSaver" itself.
        setenv("TARVO_XSCREENSAVER_DEFAULTS", dir.file("XScreenSaver").c_str(), 1);
    }
    void TearDown() override {
        setenv("HOME", savedHome.c_str(), 1);
        unsetenv("TARVO_XSCREENSAVER_DEFAULTS");
    }
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the text is in the file before a command reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir.file(name), std::ios::binary) << text; }
    // A missing file reads as an empty string, the same as an empty one.
    std::string read(const std::string& name) {
        std::ifstream in(dir.file(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TempDir dir;
    std::string savedHome;
};

TEST_F(XScreenSaverCommands, MakeTheFileAddOnceAndRemove) {
    write("XScreenSaver", "*programs: \\\n  maze --root \\n\\\n  GL: hextrail --root \\n\n");
    ASSERT_EQ(addToXScreenSaver(), 0);
    const std::string made = read(".xscreensaver");
    std::vector<std::string> entries;
    std::string why;
    ASSERT_TRUE(programEntries(made, entries, why)) << why;
    EXPECT_EQ(entries, (std::vector<std::string>{"maze --root", "GL: hextrail --root", "GL: tarvo --root"}));
    // Adding again succeeds with nothing to do, and the file must stay the same byte for byte.
    EXPECT_EQ(addToXScreenSaver(), 0);
    EXPECT_EQ(read(".xscreensaver"), made);
    EXPECT_EQ(removeFromXScreenSaver(), 0);
    // `entries` still holds three strings from the first parse, so the comparison below also
    // relies on programEntries replacing what the vector held.
    ASSERT_TRUE(programEntries(read(".xscreensaver"), entries, why)) << why;
    EXPECT_EQ(entries, (std::vector<std::string>{"maze --root", "GL: hextrail --root"}));
    EXPECT_EQ(removeFromXScreenSaver(), 0);
}

TEST_F(XScreenSaverCommands, LeaveWhatTheyCannotReadAsItIs) {
    // Ends in a backslash with no line after it, so both commands must return 1 and leave the
    // bytes alone.
    const std::string broken = "mode: one\nprograms: \\\n  maze --root \\n\\";
    write(".xscreensaver", broken);
    EXPECT_EQ(addToXScreenSaver(), 1);
    EXPECT_EQ(removeFromXScreenSaver(), 1);
    EXPECT_EQ(read(".xscreensaver"), broken);
    std::filesystem::remove(dir.file(".xscreensaver"));
    EXPECT_EQ(addToXScreenSaver(), 1);  // no app-defaults file either
    // A failed add must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file(".xscreensaver")));
    EXPECT_EQ(removeFromXScreenSaver(), 0);  // nothing to take out
}
#endif

}  // namespace
