/*
 * Converts between Windows-1252 bytes and Unicode through one 32-entry table for bytes 0x80-0x9F,
 * with the other bytes standing for their own code points. The UTF-8 conversion decodes and checks
 * one sequence at a time, then sends the code point through the reverse lookup, so malformed input
 * and characters without a byte both end as "?".
 */
#include "code_page.h"

namespace {
// 0x80-0x9F are the only bytes that differ from ISO-8859-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return byte;
}

char unicodeToCp1252(char32_t character) {
    // Code points 0x80-0x9F are left out because Unicode has control characters there; they match
    // nothing in the table and become "?".
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<char>(character);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == character) return static_cast<char>(0x80 + i);
    return '?';
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = length > 0 && i + length <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            else code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are as broken as a bad byte.
        static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        // The bytes E2 82 AC arrive here as 0x20AC and go out as the single byte 0x80.
        out += unicodeToCp1252(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}
