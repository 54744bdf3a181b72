/*
 * Turns the argument list into SaverOptions by way of one table, which also supplies the option
 * lines of --help. parseLaunch() applies the system's rules and hands the rest to
 * parseCommandLine(), which strips the prefix, splits off a colon value, finds the option, records
 * its action and runs its Apply function on the value. Apply functions write into the options as
 * they go, so after a false return the options may be half filled and the error is what counts.
 */
#include "shell/command_line.h"

#include "io/ascii_text.h"
#include "platform/launch.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>

namespace {
// The whole text has to be a number from low to high: from_chars stops at the first character that
// does not fit, so "60x" fails the end test, and empty text fails outright. A number out of range
// has already been stored in value when this returns false.
bool parseInt(const std::string& text, int low, int high, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}
}  // namespace

// Zero is refused, since in SaverOptions it means that no window was given. No sign is taken for
// an unsigned number, so "-5" fails too. id may have been written even when the answer is false.
bool parseWindowId(const std::string& text, std::uint64_t& id) {
    if (text.empty()) return false;
    const char* begin = text.data();
    int base = 10;
    // from_chars does not know the 0x prefix, so it is skipped by hand: "0x1A" is read from "1A"
    // in base 16 as 26. A bare "0x" is too short for this, is read as decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        begin += 2;
        base = 16;
    }
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), id, base);
    return error == std::errc() && end == text.data() + text.size() && id != 0;
}

namespace {
// What an option does once its name is matched; `value` is the option's value
// when it takes one. False with `error` set when the value is refused.
using Apply = bool (*)(const std::string& value, SaverOptions& options, std::string& error);

// Whether an option takes a value: none, one (after a colon or as the next
// argument), or one only after a colon and then optional.
enum class Value { None, Required, AfterColon };

// One row of the table. An option without an action, such as --frames, adjusts the run without
// choosing what to do, so it combines with whichever action is given.
struct Option {
    std::vector<const char*> names;  // after "/", "-" or "--", in lower case
    std::optional<SaverAction> action;
    Value value;
    Apply apply;        // nullptr: the name alone does it
    const char* usage;  // its lines in --help; nullptr when another option's lines tell it
};

bool windowId(const std::string& value, SaverOptions& options, std::string& error) {
    if (parseWindowId(value, options.windowId)) return true;
    error = "'" + value + "' is not a window id";
    return false;
}

// The window the settings belong to. It only places the dialog: a value that
// is no window id gives none, and the settings still open.
bool ownerWindow(const std::string& value, SaverOptions& options, std::string&) {
    // "12x" is refused yet leaves 12 in windowId, so the reset is needed. A plain /c comes here
    // with an empty value and gets 0 as well.
    if (!parseWindowId(value, options.windowId)) options.windowId = 0;
    return true;
}

// Returns false every time, so that a check can be written as test || refuse(...), with the error
// set just when the test fails.
bool refuse(std::string& error, const char* why) {
    error = why;
    return false;
}

bool snapshotPath(const std::string& value, SaverOptions& options, std::string&) {
    options.snapshotPath = value;
    return true;
}

bool frameCount(const std::string& value, SaverOptions& options, std::string& error) {
    return parseInt(value, 1, 100000, options.frames) || refuse(error, "--frames takes a number from 1 to 100000");
}

bool snapshotSize(const std::string& value, SaverOptions& options, std::string& error) {
    // Lowered first, so that "800X600" splits like "800x600": x is 3, giving "800" and "600". A
    // second x ends up in the height and fails there.
    std::size_t x = io::asciiLower(value).find('x');
    return (x != std::string::npos && parseInt(value.substr(0, x), 16, 8192, options.width) &&
            parseInt(value.substr(x + 1), 16, 8192, options.height)) ||
           refuse(error, "--size takes WIDTHxHEIGHT, each from 16 to 8192");
}

bool startMode(const std::string& value, SaverOptions& options, std::string& error) {
    // The range keeps out -1, which stands for the remembered mode when the option is absent.
    return parseInt(value, 0, 2, options.mode) || refuse(error, "--mode takes 0, 1 or 2");
}

bool feedList(const std::string& value, SaverOptions& options, std::string& error) {
    // An empty name would later read as no --feeds at all, hence the refusal below.
    options.feedList = value;
    return !value.empty() || refuse(error, "--feeds takes a file name");
}

bool showFps(const std::string&, SaverOptions& options, std::string&) {
    options.showFps = true;
    return true;
}

#ifdef _WIN32
constexpr const char* kConfigureUsage =
    "  /c, /c:HWND              settings: the mode to start in, and the feed list (HWND: the owner window)\n";
#else
constexpr const char* kConfigureUsage =
    "  /c, -c                   settings: the tarvo-settings window; without a display, the feed list\n"
    "                           in your editor (an example is made when there is none)\n";
#endif

// The options, each beside its lines of the usage text, so that --help stays true.
const std::vector<Option>& options() {
    // Rows are in the order --help prints them. A new name has to differ from the others, since
    // findOption() takes the first match.
    static const std::vector<Option> table = {
        {{"window"}, SaverAction::Window, Value::None, nullptr,
         "  (no option), -window     run in a window: every key works, Escape or closing the window ends it\n"},
        {{"s"}, SaverAction::Fullscreen, Value::None, nullptr,
         "  /s, -s                   run full screen as a screen saver (pointer, buttons, Alt, Escape end it)\n"},
        {{"root"}, SaverAction::Foreign, Value::None, nullptr,
         "  -root                    draw into XScreenSaver's window ($XSCREENSAVER_WINDOW, else the root window)\n"},
        {{"window-id"}, SaverAction::Foreign, Value::Required, windowId,
         "  -window-id ID            draw into the X window ID (decimal or 0x-hex)\n"},
        {{"p"}, SaverAction::Preview, Value::Required, windowId, "  /p ID                    preview: draw into window ID, remembering nothing\n"},
        {{"c"}, SaverAction::Configure, Value::AfterColon, ownerWindow, kConfigureUsage},
        {{"a"}, SaverAction::Password, Value::None, nullptr,
         "  /a                       change password: nothing to do on this system\n"},
        {{"snapshot"}, SaverAction::Snapshot, Value::Required, snapshotPath,
         "  --snapshot FILE.png [--frames N] [--size WxH]\n"
         "                           render N frames offscreen and save the last one\n"},
        {{"frames"}, std::nullopt, Value::Required, frameCount, nullptr},
        {{"size"}, std::nullopt, Value::Required, snapshotSize, nullptr},
        {{"mode"}, std::nullopt, Value::Required, startMode,
         "  --mode 0|1|2             start in the default, RSS or photo mode (and remember it)\n"},
        {{"feeds"}, std::nullopt, Value::Required, feedList,
         "  --feeds FILE             read the feed list from FILE\n"},
        {{"check-feeds"}, SaverAction::CheckFeeds, Value::None, nullptr,
         "  --check-feeds            fetch every feed and photo tag of the feed list and report each\n"},
        {{"fps"}, std::nullopt, Value::None, showFps,
         "  -fps                     show the frame rate\n"},
#ifndef _WIN32
        {{"add-to-xscreensaver"}, SaverAction::AddToXScreenSaver, Value::None, nullptr,
         "  --add-to-xscreensaver    put Tarvo in XScreenSaver's list (~/.xscreensaver; made when missing)\n"},
        {{"remove-from-xscreensaver"}, SaverAction::RemoveFromXScreenSaver, Value::None, nullptr,
         "  --remove-from-xscreensaver\n"
         "                           take Tarvo out of that list again\n"},
#endif
        {{"help", "h", "?"}, SaverAction::Help, Value::None, nullptr, "  --help, --version\n"},
        {{"version"}, SaverAction::Version, Value::None, nullptr, nullptr},
    };
    return table;
}

// Matches the full name, not an abbreviation. The pointer leads into the static table, so it stays
// good after the call; null means unknown.
const Option* findOption(const std::string& name) {
    for (const Option& option : options())
        for (const char* candidate : option.names)
            if (name == candidate) return &option;
    return nullptr;
}
}  // namespace

const char* usageText() {
    // Built at the first call and kept, which is why the pointer returned below stays valid.
    static const std::string text = [] {
        std::string usage = "usage: tarvo [option]\n";
        for (const Option& option : options())
            if (option.usage) usage += option.usage;
        return usage +
               "keys: F1 help, R RSS mode, F photo mode, N default mode, Page Up/Down text size, Esc quit\n"
#ifdef _WIN32
               "files: the feed list: --feeds FILE, else tarvo_feeds.txt in the current folder,\n"
               "       else %APPDATA%\\Tarvo\\tarvo_feeds.txt, else the built-in feeds and tags;\n"
               "       what the saver remembers: the registry, HKEY_CURRENT_USER\\Software\\pelk\\tarvo\n"
#else
               "files: the feed list: --feeds FILE, else tarvo_feeds.txt in the current folder,\n"
               "       else $XDG_CONFIG_HOME/tarvo/tarvo_feeds.txt, else the built-in feeds and tags;\n"
               "       $XDG_CONFIG_HOME/tarvo/settings (what the saver remembers)\n"
#endif
               "environment: TARVO_PHOTO_FEED_HOST (photo feed host), TARVO_HOME_PAGE_URL (what F4 opens)\n";
    }();
    return text.c_str();
}

bool parseCommandLine(const std::vector<std::string>& args, SaverOptions& options, std::string& error) {
    // Back to the defaults, so that nothing of an earlier parse remains.
    options = SaverOptions{};
    bool actionSet = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // 2 for "--", 1 for "-" or "/", 0 for a bare word. A bare word gets an empty name, as a
        // lone "-" does, and is reported as unknown below.
        std::size_t skip = arg.rfind("--", 0) == 0 ? 2 : (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) ? 1 : 0;
        std::string name = skip == 0 ? std::string() : io::asciiLower(arg.substr(skip));
        std::string value;
        bool attached = false;  // the "/c:1234" form
        if (std::size_t colon = name.find(':'); colon != std::string::npos) {
            // For "/c:1234" skip is 1 and the colon is at 1 in "c:1234", so the value starts at 3
            // and the name shrinks to "c". The value is cut from arg, not from the lowered name,
            // to keep the case of a file name. Nothing after the colon counts as no value.
            value = arg.substr(skip + colon + 1);
            attached = !value.empty();
            name.resize(colon);
        }
        const Option* option = name.empty() ? nullptr : findOption(name);
        if (!option) {
            // parseLaunch() knows this failure by its first two words, so the two places have to
            // change together.
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (option->action) {
            // The same action twice is allowed: -root and -window-id 5 are both Foreign. /s with
            // /p 5 is Fullscreen against Preview and fails. actionSet is needed because the
            // default action, Window, looks the same as one asked for.
            if (actionSet && options.action != *option->action) {
                error = "more than one thing asked for";
                return false;
            }
            options.action = *option->action;
            actionSet = true;
        }
        if (option->value == Value::Required && !attached) {
            if (i + 1 >= args.size()) {
                error = "'" + arg + "' needs a value";
                return false;
            }
            // Steps over the value, so that "/tmp/feeds.txt" after --feeds is not taken for an
            // option. An AfterColon option does not come here: in "/c 1234" the 1234 is left as an
            // argument of its own.
            value = args[++i];
        }
        if (option->apply && !option->apply(value, options, error)) return false;
    }
    return true;
}

bool parseLaunch(const std::vector<std::string>& args, const platform::LaunchConventions& rules, SaverOptions& options,
                 std::string& error) {
    // Tested before parsing, because an empty list parses well and would give the Window action.
    if (args.empty() && rules.emptyConfigures) {
        options = SaverOptions{};
        options.action = SaverAction::Configure;
        return true;
    }
    if (parseCommandLine(args, options, error)) return true;
    // Other failures, such as a missing value or two different actions, are still reported under
    // this rule.
    if (rules.unknownConfigures && error.rfind("unknown option", 0) == 0) {
        // Drops what the options ahead of the unknown one had set, so that configuring starts from
        // the defaults.
        options = SaverOptions{};
        options.action = SaverAction::Configure;
        error.clear();
        return true;
    }
    return false;
}
