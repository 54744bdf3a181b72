// open_url.h: what the program may hand to the system's "open", and the
// checks it passes first, the same on every system.
#pragma once

#include <string>

namespace io {

// Opens a web address (encoded as encodeUrl does) or an existing local file
// with the user's default application. Anything else is refused. Never runs a
// shell.
bool openUrl(const std::string& urlOrPath);

}  // namespace io
