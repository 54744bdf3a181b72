// Xlib checks for XScreenSaver's window. Errors are caught by a local handler
// so that a wrong id gives a message instead of Xlib's default exit.
#include "platform/sdl/foreign_window.h"
#include "platform/x11/x11_display.h"

#include <X11/Xlib.h>

namespace platform {
namespace {
bool xErrorSeen = false;
int recordError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}
}  // namespace

bool foreignWindowExists(unsigned long id, std::string& why) {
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

Display* x11KeptDisplay() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

bool foreignWindowSize(unsigned long id, int& width, int& height) {
    Display* display = x11KeptDisplay();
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

namespace {
unsigned long watchedWindow = 0;
volatile bool watchedWindowLost = false;
XErrorHandler chained = nullptr;

// XScreenSaver destroys its window at once on unblank, while we may be
// mid-frame: the errors that follow about that window mean "closed", not
// "crash". Errors about anything else go on to the handler before ours.
int watchErrors(Display* display, XErrorEvent* error) {
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable ||
                      error->error_code == BadMatch || error->error_code == BadPixmap;
    if (watchedWindow != 0 && error->resourceid == watchedWindow && gone) {
        watchedWindowLost = true;
        return 0;
    }
    return chained ? chained(display, error) : 0;
}
}  // namespace

void watchForeignWindow(unsigned long id) {
    watchedWindow = id;
    watchedWindowLost = false;
    XErrorHandler previous = XSetErrorHandler(watchErrors);
    if (previous != watchErrors) chained = previous;
}

bool foreignWindowLost() { return watchedWindowLost; }
void noteForeignWindowLost() {
    if (watchedWindow != 0) watchedWindowLost = true;
}

unsigned long rootWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    unsigned long root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}
}  // namespace platform
