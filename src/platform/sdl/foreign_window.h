// Checks on an X window named by id, made before SDL adopts it. Private to platform.
#pragma once
#include <string>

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
// Whether window `id` is mapped and viewable (its parents too); a window that
// cannot be read counts as viewable.
bool x11WindowViewable(unsigned long id);
}  // namespace platform
