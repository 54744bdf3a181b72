// xscreensaver_options.h: the options XScreenSaver runs Tarvo with, as the
// user chose them in XScreenSaver's own settings (its entry in the user's
// list of hacks): a mode, which then overrides the remembered one, and a
// feed list, which is then the one the hack reads.
#pragma once

#include <optional>
#include <string>

struct XScreenSaverOptions {
    std::optional<int> mode;
    std::optional<std::string> feedList;
};

// Nothing when the user has no list of hacks, or it does not run Tarvo.
XScreenSaverOptions xscreensaverOptions();
