// The monitors as the X server's RandR extension has them, and word of their
// changes. SDL 2 follows only outputs connected and disconnected; an output
// switched off (`xrandr --output X --off`, a laptop's lid, the dummy driver)
// stays "connected" and SDL's list keeps it. The server sends
// RRScreenChangeNotify and RRNotify (CRTC and output changes) for all of it,
// on our own connection, which nobody else reads.
#include "platform/sdl/foreign_window.h"
#include "platform/x11/x11_display.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace platform {
namespace {
struct Watch {
    bool tried = false, selected = false;
    int eventBase = 0, errorBase = 0;
};
Watch& watch() {
    static Watch w;
    return w;
}

// RandR 1.5's monitor list; false without the extension or that version.
bool haveMonitors(Display* display, Watch& w) {
    int major = 0, minor = 0;
    if (!XRRQueryExtension(display, &w.eventBase, &w.errorBase)) return false;
    if (!XRRQueryVersion(display, &major, &minor)) return false;
    return major > 1 || (major == 1 && minor >= 5);
}
}  // namespace

bool watchMonitors() {
    Watch& w = watch();
    if (w.tried) return w.selected;
    w.tried = true;
    Display* display = x11KeptDisplay();
    if (!display || !haveMonitors(display, w)) return false;
    XRRSelectInput(display, DefaultRootWindow(display),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    XFlush(display);
    w.selected = true;
    return true;
}

bool monitorsChanged() {
    Watch& w = watch();
    Display* display = x11KeptDisplay();
    if (!w.selected || !display) return false;
    bool changed = false;
    // Only RandR's events are selected on this connection; whatever else
    // comes is read and dropped.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == w.eventBase + RRScreenChangeNotify) {
            XRRUpdateConfiguration(&event);
            changed = true;
        } else if (event.type == w.eventBase + RRNotify) {
            changed = true;
        }
    }
    return changed;
}

std::vector<DesktopMonitor> desktopMonitors() {
    std::vector<DesktopMonitor> found;
    Watch& w = watch();
    Display* display = x11KeptDisplay();
    if (!display || (!w.selected && !haveMonitors(display, w))) return found;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (!monitors) return found;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        if (m.width <= 0 || m.height <= 0) continue;
        found.push_back({m.x, m.y, m.width, m.height, m.primary != 0});
    }
    XRRFreeMonitors(monitors);
    // The primary first, then from the left.
    std::stable_sort(found.begin(), found.end(), [](const DesktopMonitor& a, const DesktopMonitor& b) {
        return a.primary != b.primary ? a.primary : a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return found;
}
}  // namespace platform
