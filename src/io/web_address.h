// web_address.h: the one rule for what may leave the program as a web
// address, wherever an address is fetched, opened or routed, and the two
// encodings an address gets before it goes.
#pragma once

#include <string>

namespace io {

// "http://" or "https://" in any letter case, followed by something.
bool isWebAddress(const std::string& address);
// The address with every byte that is not a URL character (space, control
// bytes, bytes of 0x80 and above, and " < > \ ^ ` { | }) percent-encoded.
std::string encodeUrl(const std::string& address);
// A value for an address's query: every byte but the unreserved characters
// (letters, digits, "-", ".", "_", "~") percent-encoded.
std::string encodeQueryValue(const std::string& value);

}  // namespace io
