// foreign_window.h: the one seam between the SDL room and the window system
// under it, for what SDL cannot tell: a window another program gave (its id,
// size and fate), the monitors as the window system lists them, and whether
// the monitor is on. x11/ implements it; a build without X11 has
// foreign_window_none.cpp, whose foreign windows never exist, whose monitors
// are SDL's displays and whose monitor is always on.
#pragma once

#include <string>
#include <vector>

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
// The monitors as the window system lists them (X11: RandR 1.5's
// XRRGetMonitors), the primary first: empty without a display or the
// extension, and then SDL's displays serve.
struct DesktopMonitor {
    int x = 0, y = 0, width = 0, height = 0;
    bool primary = false;
};
std::vector<DesktopMonitor> desktopMonitors();
// Asks the window system for word of every change of the monitors (X11:
// screen, CRTC and output notifications); false where it cannot. Once is enough.
bool watchMonitors();
// Whether such word came since the last call (the events are read here).
bool monitorsChanged();
// Whether window `id` is mapped and viewable (its parents too); a window that
// cannot be read counts as viewable.
bool foreignWindowViewable(unsigned long id);
}  // namespace platform
