// web_address.h: the one kind of address a feed may make the saver open or
// fetch; a file name or a network path in a feed is never used.
#pragma once

#include <strings.h>

#include <string>

inline bool isWebAddress(const std::string& address) {
    return strncasecmp(address.c_str(), "http://", 7) == 0 || strncasecmp(address.c_str(), "https://", 8) == 0;
}
