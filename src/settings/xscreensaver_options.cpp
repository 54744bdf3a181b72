/*
 * Collects the mode and the feed list from the first enabled entry in ~/.xscreensaver that runs
 * the saver. Later entries are not looked at, even when that one has neither option. An unreadable
 * file or list leaves both unset.
 */
#include "settings/xscreensaver_options.h"

#include "platform/platform.h"
#include "shell/xscreensaver_list.h"

#include <sstream>
#include <vector>

namespace {
// A word of the entry without the list's "\n" escape that may end it.
std::string bare(std::string word) {
    if (const std::size_t escape = word.find('\\'); escape != std::string::npos) word.erase(escape);
    return word;
}
}  // namespace

XScreenSaverOptions xscreensaverOptions() {
    XScreenSaverOptions options;
    const std::optional<std::string> file = platform::readFile(platform::expandUserPath("~/.xscreensaver"), 4u << 20);
    if (!file) return options;
    std::vector<std::string> entries;
    std::string why;
    if (!xscreensaver::programEntries(*file, entries, why)) return options;
    for (const std::string& entry : entries) {
        // A disabled entry ("-" first) is never run.
        if (entry.empty() || entry[0] == '-' || !xscreensaver::runsTarvo(entry)) continue;
        std::istringstream words(entry);
        std::string word;
        // An option takes the word after it, so that word is not read as an option itself. When
        // one is repeated, the last usable value stays.
        while (words >> word) {
            std::string value;
            if ((word == "--mode" || word == "-mode") && words >> value) {
                // "2\n" becomes "2" and sets 2; "12" or "3" leaves the mode as it was.
                value = bare(value);
                if (value.size() == 1 && value[0] >= '0' && value[0] <= '2') options.mode = value[0] - '0';
            } else if ((word == "--feeds" || word == "-feeds") && words >> value && !bare(value).empty()) {
                options.feedList = platform::expandUserPath(bare(value));
            }
        }
        return options;
    }
    return options;
}
