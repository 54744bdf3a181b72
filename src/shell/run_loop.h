// run_loop.h: running the saver in a window, full screen, in XScreenSaver's
// window, or offscreen for a snapshot. Each runs the saver it is handed, whose
// shows already know how their modes are made.
#pragma once

#include "shell/command_line.h"
#include "shell/saver_proc.h"

// Opens the window, runs the frame timer on the one thread until the saver
// closes, tears down. Returns the process exit status.
int runSaver(Saver& saver, const SaverOptions& options);
// The preview: the saver drawn live in the window options.windowId (on
// Windows a child window filling it), remembering nothing, until that window
// goes away. Non-zero at once when the handle names no window.
int runPreview(Saver& saver, const SaverOptions& options);
// Renders options.frames frames offscreen and writes the last as a PNG.
int runSnapshot(Saver& saver, const SaverOptions& options);
