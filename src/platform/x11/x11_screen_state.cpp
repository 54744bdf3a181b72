// Whether anyone can see the screen, as the X server tells it: the monitor's
// power state (the DPMS extension) and whether a window is mapped and viewable.
#include "platform/sdl/foreign_window.h"
#include "platform/x11/x11_display.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {
namespace {
// A window destroyed between two questions is an error Xlib would end the process for.
int ignoreError(Display*, XErrorEvent*) { return 0; }
}  // namespace

bool monitorOn() {
    // The tests' stand-in for the extension, which neither Xvfb nor Xorg's
    // dummy driver has: a file holding "on", "standby", "suspend" or "off".
    if (const char* file = std::getenv("TARVO_DPMS_STATE_FILE"); file && *file) {
        std::ifstream in(file);
        std::string state;
        in >> state;
        return state.empty() || state == "on";
    }
    Display* display = x11KeptDisplay();
    if (!display) return true;
    int event = 0, error = 0;
    if (!DPMSQueryExtension(display, &event, &error) || !DPMSCapable(display)) return true;
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(display, &level, &enabled) || !enabled) return true;
    return level == DPMSModeOn;
}

bool foreignWindowViewable(unsigned long id) {
    Display* display = x11KeptDisplay();
    if (!display || id == 0) return true;
    auto previous = XSetErrorHandler(ignoreError);
    XWindowAttributes attributes;
    const Status ok = XGetWindowAttributes(display, static_cast<Window>(id), &attributes);
    XSetErrorHandler(previous);
    // A window gone is not "hidden": its loss closes the saver another way.
    return !ok || attributes.map_state == IsViewable;
}
}  // namespace platform
