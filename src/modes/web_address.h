// web_address.h: the one kind of address a feed may make the saver open or
// fetch; a file name or a network path in a feed is never used. The rule
// itself is the platform's, where addresses leave the program.
#pragma once

#include "platform.h"

#include <string>

inline bool isWebAddress(const std::string& address) { return platform::isWebAddress(address); }
