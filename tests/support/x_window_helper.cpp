// A bare X window for the end-to-end tests, standing in for the window that
// XScreenSaver hands to a hack. Prints the window id, then reads commands on
// standard input: "resize W H", "destroy" (as XScreenSaver does on unblank)
// or "quit".
#include <X11/Xlib.h>

#include <cstdio>
#include <iostream>
#include <string>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 50, 50, 400, 300, 0,
                                        WhitePixel(display, screen), WhitePixel(display, screen));
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    std::string command;
    while (std::cin >> command) {
        if (command == "resize") {
            unsigned width = 0, height = 0;
            std::cin >> width >> height;
            XResizeWindow(display, window, width, height);
            XSync(display, False);
        } else if (command == "destroy") {
            XDestroyWindow(display, window);
            XSync(display, False);
            std::printf("destroyed\n");
            std::fflush(stdout);
        } else if (command == "quit") {
            break;
        }
    }
    XCloseDisplay(display);
    return 0;
}
