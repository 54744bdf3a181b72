/*
 * Byte-wise helpers in which one fold, limited to A-Z, serves both the prefix test and the
 * lowering copy, so the locale plays no part.
 */
#include "io/ascii_text.h"

#include <algorithm>

namespace io {
namespace {
char lowerByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowerByte(text[i]) != lowerByte(prefix[i])) return false;
    return true;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerByte(c);
    return out;
}

std::string trimmed(std::string_view text, std::string_view blanks) {
    const std::size_t begin = text.find_first_not_of(blanks);
    // Empty or all-blank text ends here, because substr would throw on a begin of npos.
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, text.find_last_not_of(blanks) - begin + 1));
}

std::string_view nextLine(std::string_view text, std::size_t& at) {
    const std::size_t start = std::min(at, text.size());
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // A last line without "\n" leaves `at` one past the size: over "a\nb" it goes 0, 2, 4.
    at = end + 1;
    return text.substr(start, end - start);
}

}  // namespace io
