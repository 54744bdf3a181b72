// The seam to the window system under SDL, in a build without X11
// (TARVO_X11=OFF): no foreign window exists, and the monitor counts as on.
#include "platform/sdl/foreign_window.h"

namespace platform {
bool foreignWindowExists(unsigned long, std::string& why) {
    why = "this build has no X11 for a foreign window";
    return false;
}
bool foreignWindowSize(unsigned long, int&, int&) { return false; }
void watchForeignWindow(unsigned long) {}
bool foreignWindowLost() { return false; }
void noteForeignWindowLost() {}
unsigned long rootWindow() { return 0; }
bool monitorOn() { return true; }
bool foreignWindowViewable(unsigned long) { return true; }
std::vector<DesktopMonitor> desktopMonitors() { return {}; }
bool watchMonitors() { return false; }
bool monitorsChanged() { return false; }
}  // namespace platform
