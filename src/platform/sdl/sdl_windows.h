// sdl_windows.h: what the SDL event code asks of the SDL window code.
#pragma once

#include <cstdint>

namespace platform {
// Whether the SDL window with this id is the primary one (whose focus counts).
bool sdlIsPrimaryWindow(std::uint32_t windowId);
// The displays changed: full screen, each display gets its window again.
void sdlDisplaysChanged();
// Within a moment of that: focus passing between the saver's own new windows.
bool sdlWindowsJustRebuilt();
}  // namespace platform
