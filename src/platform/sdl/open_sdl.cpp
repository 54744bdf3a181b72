// The system's "open" on Linux: SDL hands the URL to xdg-open, without a shell.
#include "platform/system_calls.h"

#include <SDL.h>

namespace platform::system_calls {
bool open(const std::string& target) { return SDL_OpenURL(target.c_str()) == 0; }
}  // namespace platform::system_calls
