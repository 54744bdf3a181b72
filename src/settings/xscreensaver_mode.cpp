/*
 * Looks in ~/.xscreensaver for the first enabled entry that runs the saver with a mode from 0 to
 * 2; an entry without one is passed over for the next. A file that cannot be read or parsed gives
 * nothing.
 */
#include "settings/xscreensaver_mode.h"

#include "platform/platform.h"
#include "shell/xscreensaver_list.h"

#include <sstream>
#include <string>
#include <vector>

std::optional<int> xscreensaverMode() {
    const std::optional<std::string> file = platform::readFile(platform::expandUserPath("~/.xscreensaver"), 4u << 20);
    if (!file) return std::nullopt;
    std::vector<std::string> entries;
    std::string why;
    if (!xscreensaver::programEntries(*file, entries, why)) return std::nullopt;
    for (const std::string& entry : entries) {
        // A disabled entry ("-" first) is never run.
        if (entry.empty() || entry[0] == '-' || !xscreensaver::runsTarvo(entry)) continue;
        std::istringstream words(entry);
        std::string word;
        while (words >> word) {
            if (word != "--mode" && word != "-mode") continue;
            // Both "1" and "1\n" give 1; "12" is refused and the scan goes on.
            std::string value;
            // The value may carry the list's "\n" escape after it.
            if (words >> value && value[0] >= '0' && value[0] <= '2' && (value.size() == 1 || value[1] == '\\'))
                return value[0] - '0';
        }
    }
    return std::nullopt;
}
