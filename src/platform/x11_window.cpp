// Xlib checks for XScreenSaver's window. Errors are caught by a local handler
// so that a wrong id gives a message instead of Xlib's default exit.
#include "x11_window.h"

#include <X11/Xlib.h>

namespace platform {
namespace {
bool xErrorSeen = false;
int recordError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}
}  // namespace

bool x11WindowExists(unsigned long id, std::string& why) {
    if (id == 0) {
        why = "no window id";
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        why = "cannot open the X display";
        return false;
    }
    xErrorSeen = false;
    auto previous = XSetErrorHandler(recordError);
    XWindowAttributes attributes;
    Status ok = XGetWindowAttributes(display, static_cast<Window>(id), &attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    if (!ok || xErrorSeen) {
        why = "no X window with id " + std::to_string(id);
        return false;
    }
    return true;
}

bool x11WindowSize(unsigned long id, int& width, int& height) {
    static Display* display = XOpenDisplay(nullptr);  // kept for the life of the process
    if (!display) return false;
    xErrorSeen = false;
    auto previous = XSetErrorHandler(recordError);
    XWindowAttributes attributes;
    Status ok = XGetWindowAttributes(display, static_cast<Window>(id), &attributes);
    XSetErrorHandler(previous);
    if (!ok || xErrorSeen) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

unsigned long x11RootWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    unsigned long root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}
}  // namespace platform
