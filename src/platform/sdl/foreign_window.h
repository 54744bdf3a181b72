// foreign_window.h: the one seam between the SDL room and the window system
// under it, for what SDL cannot tell: a window another program gave (its id,
// size and fate) and whether the monitor is on. x11/ implements it; a build
// without X11 would give a room whose foreign windows never exist and whose
// monitor is always on.
#pragma once

#include <string>

namespace platform {
// True when the window system knows a window of this id and it can show OpenGL.
bool foreignWindowExists(unsigned long id, std::string& why);
// The window's current size; XScreenSaver may resize the window it gave us,
// and SDL does not report that for a window it did not create.
bool foreignWindowSize(unsigned long id, int& width, int& height);
// From now on, errors about window `id` (it was destroyed under us) are
// recorded instead of ending the process; other errors are reported as before.
void watchForeignWindow(unsigned long id);
bool foreignWindowLost();
// The watched window was found gone another way (its size could not be read).
void noteForeignWindowLost();
// The root window of the default screen, 0 without a display.
unsigned long rootWindow();
// Whether the monitor is powered on (X11: DPMS); a server without the
// extension, or with it disabled, counts as on.
bool monitorOn();
// Whether window `id` is mapped and viewable (its parents too); a window that
// cannot be read counts as viewable.
bool foreignWindowViewable(unsigned long id);
}  // namespace platform
