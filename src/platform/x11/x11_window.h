// Checks on an X window named by id, made before SDL adopts it. Private to platform.
#pragma once
#include <string>
#include <vector>

struct _XDisplay;  // Xlib's Display

namespace platform {
// True when the X server knows a window of this id and it can show OpenGL.
bool x11WindowExists(unsigned long id, std::string& why);
// The window's current size; XScreenSaver may resize the window it gave us,
// and SDL does not report that for a window it did not create.
bool x11WindowSize(unsigned long id, int& width, int& height);
// From now on, X errors about window `id` (it was destroyed under us) are
// recorded instead of ending the process; other errors are reported as before.
void x11WatchWindow(unsigned long id);
bool x11WatchedWindowLost();
// The watched window was found gone another way (its size could not be read).
void x11NoteWatchedWindowLost();
// A connection to the X server of our own (SDL's is SDL's), opened on first
// use and kept for the life of the process; null without a display.
::_XDisplay* x11KeptDisplay();
// The root window of the default screen, 0 without a display.
unsigned long x11RootWindow();
// Whether the X server's monitor is powered on (DPMS); a server without the
// extension, or with it disabled, counts as on.
bool x11MonitorOn();
// The monitors as RandR 1.5 lists them (XRRGetMonitors), the primary first:
// empty without a display or the extension.
struct X11Monitor {
    int x = 0, y = 0, width = 0, height = 0;
    bool primary = false;
};
std::vector<X11Monitor> x11Monitors();
// Asks the X server for word of every change of the monitors (screen, CRTC
// and output notifications); false without RandR 1.5. Once is enough.
bool x11WatchMonitors();
// Whether such word came since the last call (the events are read here).
bool x11MonitorsChanged();
// Whether window `id` is mapped and viewable (its parents too); a window that
// cannot be read counts as viewable.
bool x11WindowViewable(unsigned long id);
}  // namespace platform
