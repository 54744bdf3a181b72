// Checks on an X window named by id, made before SDL adopts it. Private to platform.
#pragma once
#include <string>

namespace platform {
// True when the X server knows a window of this id and it can show OpenGL.
bool x11WindowExists(unsigned long id, std::string& why);
// The root window of the default screen, 0 without a display.
unsigned long x11RootWindow();
}  // namespace platform
