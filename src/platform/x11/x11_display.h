// x11_display.h: the X11 room's own connection to the X server. Private to x11/.
#pragma once

struct _XDisplay;  // Xlib's Display

namespace platform {
// A connection to the X server of our own (SDL's is SDL's), opened on first
// use and kept for the life of the process; null without a display.
::_XDisplay* x11KeptDisplay();
}  // namespace platform
