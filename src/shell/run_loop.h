// run_loop.h: running the saver in a window, full screen, in XScreenSaver's
// window, or offscreen for a snapshot.
#pragma once

#include "shell/command_line.h"

// Opens the window, runs the frame timer on the one thread until the saver
// closes, tears down. Returns the process exit status.
int runSaver(const SaverOptions& options);
// The preview: the saver drawn live in the window options.windowId (on
// Windows a child window filling it), remembering nothing, until that window
// goes away. Non-zero at once when the handle names no window.
int runPreview(const SaverOptions& options);
// Renders options.frames frames offscreen and writes the last as a PNG.
int runSnapshot(const SaverOptions& options);
