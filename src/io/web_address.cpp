/*
 * Recognises http and https addresses by their prefix, and escapes text through percentEncode,
 * each encoder passing the test that picks its bytes.
 */
#include "io/web_address.h"

#include "io/ascii_text.h"
#include "io/percent_encode.h"

namespace io {

bool isWebAddress(const std::string& url) {
    std::size_t schemeEnd;
    if (startsWithNoCase(url, "http://")) schemeEnd = 7;
    else if (startsWithNoCase(url, "https://")) schemeEnd = 8;
    else return false;
    return url.size() > schemeEnd;
}

std::string encodeQueryValue(const std::string& value) {
    return percentEncode(value, [](unsigned char c) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '.' || c == '_' || c == '~';
        return !unreserved;
    });
}

std::string encodeUrl(const std::string& address) {
    static const std::string unsafe = "\"<>\\^`{|}";
    return percentEncode(address, [](unsigned char c) {
        // "%" is not picked, so an existing "%20" stays as it is, where encodeQueryValue gives
        // "%2520".
        return c <= 0x20 || c >= 0x7F || unsafe.find(static_cast<char>(c)) != std::string::npos;
    });
}

}  // namespace io
