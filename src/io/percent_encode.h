// percent_encode.h: `text` with every byte that `escape` picks written as
// %XX: the web addresses handed on and the file URLs.
#pragma once

#include <string>

namespace io {
template <typename Escape>
std::string percentEncode(const std::string& text, Escape escape) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (escape(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
}  // namespace io
