// configure.h: the configure action (/c). Where the system's conventions have
// a settings dialog (Windows), it shows the saver's settings: the mode it
// starts in and the remembered values, the feeds and the photo sources; OK
// writes them, Cancel writes nothing. Elsewhere the desktop's settings program
// (tarvo-settings) opens when there is a display and the program is installed
// beside this one; without either, the feed list opens in the user's editor.
#pragma once

#include "platform/platform.h"
#include "shell/command_line.h"

// The exit code: 0 when done (OK and Cancel alike), 1 when something failed.
int configure(const SaverOptions& options, const platform::LaunchConventions& rules);
