#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

const char* const usageText =
    "usage: tarvo [option]\n"
    "  (no option), -window     run in a window: every key works, Escape or closing the window ends it\n"
    "  /s, -s                   run full screen as a screen saver (pointer, buttons, Alt, Escape end it)\n"
    "  -root                    draw into XScreenSaver's window ($XSCREENSAVER_WINDOW, else the root window)\n"
    "  -window-id ID            draw into the X window ID (decimal or 0x-hex)\n"
    "  /p ID                    preview: draws nothing\n"
    "  /c, -c                   open the feed list in your editor (an example is made when there is none)\n"
    "  /a                       change password: nothing to do on this system\n"
    "  --snapshot FILE.png [--frames N] [--size WxH]\n"
    "                           render N frames offscreen and save the last one\n"
    "  --mode 0|1|2             start in the default, RSS or photo mode (and remember it)\n"
    "  --feeds FILE             read the feed list from FILE\n"
    "  --check-feeds            fetch every feed and photo tag of the feed list and report each\n"
    "  -fps                     show the frame rate\n"
    "  --help, --version\n"
    "keys: F1 help, R RSS mode, F photo mode, N default mode, Page Up/Down text size, Esc quit\n"
    "files: the feed list: --feeds FILE, else tarvo_feeds.txt in the current folder,\n"
    "       else $XDG_CONFIG_HOME/tarvo/tarvo_feeds.txt, else the built-in feeds and tags;\n"
    "       $XDG_CONFIG_HOME/tarvo/settings (what the saver remembers)\n"
    "environment: TARVO_PHOTO_FEED_HOST (photo feed host), TARVO_HOME_PAGE_URL (what F4 opens)\n";

namespace {
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool parseInt(const std::string& text, int low, int high, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}
}  // namespace

bool parseWindowId(const std::string& text, unsigned long& id) {
    if (text.empty()) return false;
    const char* begin = text.data();
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        begin += 2;
        base = 16;
    }
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), id, base);
    return error == std::errc() && end == text.data() + text.size() && id != 0;
}

bool parseCommandLine(const std::vector<std::string>& args, SaverOptions& options, std::string& error) {
    options = SaverOptions{};
    bool actionSet = false;
    auto setAction = [&](SaverAction action) {
        if (actionSet && options.action != action) {
            error = "more than one thing asked for";
            return false;
        }
        options.action = action;
        actionSet = true;
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::size_t skip = arg.rfind("--", 0) == 0 ? 2 : (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) ? 1 : 0;
        if (skip == 0 || arg.size() == skip) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        std::string name = lower(arg.substr(skip));
        std::string attached;  // the "/c:1234" form
        if (std::size_t colon = name.find(':'); colon != std::string::npos) {
            attached = arg.substr(skip + colon + 1);
            name.resize(colon);
        }
        auto value = [&](std::string& out) {
            if (!attached.empty()) {
                out = attached;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = "'" + arg + "' needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto windowIdValue = [&] {
            std::string text;
            if (!value(text)) return false;
            if (!parseWindowId(text, options.windowId)) {
                error = "'" + text + "' is not a window id";
                return false;
            }
            return true;
        };
        std::string text;
        if (name == "s") {
            if (!setAction(SaverAction::Fullscreen)) return false;
        } else if (name == "p") {
            if (!setAction(SaverAction::Preview) || !windowIdValue()) return false;
        } else if (name == "c") {
            if (!setAction(SaverAction::Configure)) return false;  // a parent window given after ":" is not needed
        } else if (name == "a") {
            if (!setAction(SaverAction::Password)) return false;
        } else if (name == "window") {
            if (!setAction(SaverAction::Window)) return false;
        } else if (name == "root") {
            if (!setAction(SaverAction::Foreign)) return false;
        } else if (name == "window-id") {
            if (!setAction(SaverAction::Foreign) || !windowIdValue()) return false;
        } else if (name == "snapshot") {
            if (!setAction(SaverAction::Snapshot) || !value(options.snapshotPath)) return false;
        } else if (name == "frames") {
            if (!value(text)) return false;
            if (!parseInt(text, 1, 100000, options.frames)) {
                error = "--frames takes a number from 1 to 100000";
                return false;
            }
        } else if (name == "size") {
            if (!value(text)) return false;
            std::size_t x = lower(text).find('x');
            if (x == std::string::npos || !parseInt(text.substr(0, x), 16, 8192, options.width) ||
                !parseInt(text.substr(x + 1), 16, 8192, options.height)) {
                error = "--size takes WIDTHxHEIGHT, each from 16 to 8192";
                return false;
            }
        } else if (name == "mode") {
            if (!value(text)) return false;
            if (!parseInt(text, 0, 2, options.mode)) {
                error = "--mode takes 0, 1 or 2";
                return false;
            }
        } else if (name == "feeds") {
            if (!value(options.feedList)) return false;
            if (options.feedList.empty()) {
                error = "--feeds takes a file name";
                return false;
            }
        } else if (name == "check-feeds") {
            if (!setAction(SaverAction::CheckFeeds)) return false;
        } else if (name == "fps") {
            options.showFps = true;
        } else if (name == "help" || name == "h" || name == "?") {
            if (!setAction(SaverAction::Help)) return false;
        } else if (name == "version") {
            if (!setAction(SaverAction::Version)) return false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}
