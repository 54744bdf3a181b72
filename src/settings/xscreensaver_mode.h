// xscreensaver_mode.h: the mode XScreenSaver starts Tarvo in, when the user
// chose one in XScreenSaver's own settings (its "--mode N" in the user's
// list of hacks), which then overrides the remembered mode.
#pragma once

#include <optional>

std::optional<int> xscreensaverMode();
