/*
 * Decodes, repairs, counts and cuts UTF-8. All reading of bytes goes through one check for a
 * well-formed sequence, so the functions agree on what a character is, and a bad byte counts as
 * one replacement character. Character counts taken on validUtf8's result therefore also hold for
 * the text it was given, though byte offsets may not. The prefix functions return views into the
 * caller's bytes, which must outlive them.
 */
#include "text/utf8.h"

namespace {
// The length of the well-formed sequence at `i` and its character, or 0.
int sequence(std::string_view s, std::size_t i, char32_t& code) {
    auto lead = static_cast<unsigned char>(s[i]);
    // Continuation bytes (0x80-0xBF) and leads from 0xF8 up match no pattern and give 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) return 0;
    // The lead's payload bits come first, then six from each further byte: E2 82 AC gives 0x2,
    // 0x82, 0x20AC.
    code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (int k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length, the least value that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Steps over one character; a bad byte is a character of its own.
std::size_t step(std::string_view s, std::size_t i, char32_t& code) {
    int length = sequence(s, i, code);
    if (length == 0) {
        code = kReplacementCharacter;
        // Moving on by one byte at least is what ends every loop built on this. A text cut off
        // after E2 82 yields two replacement characters.
        return i + 1;
    }
    return i + static_cast<std::size_t>(length);
}
}  // namespace

std::u32string decodeUtf8(std::string_view text, std::size_t limit) {
    std::u32string out;
    // A character takes at least one byte, so the byte count bounds the result even when `limit`
    // is huge.
    out.reserve(std::min(text.size(), limit));
    char32_t code = 0;
    for (std::size_t i = 0; i < text.size() && out.size() < limit;) {
        i = step(text, i, code);
        out.push_back(code);
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past U+10FFFF have no UTF-8 form, so what is appended is always
    // well-formed.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t code = 0;
    for (std::size_t i = 0; i < text.size();) {
        int length = sequence(text, i, code);
        if (length == 0) {
            // Three bytes take the place of one, so each repair lengthens the result by two; equal
            // sizes mean nothing was replaced.
            appendUtf8(out, kReplacementCharacter);
            ++i;
        } else {
            out.append(text.substr(i, static_cast<std::size_t>(length)));
            i += static_cast<std::size_t>(length);
        }
    }
    return out;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    char32_t code = 0;
    for (std::size_t i = 0; i < text.size(); ++count) i = step(text, i, code);
    return count;
}

// Asked for more characters than there are, it returns the text's size; the offset never falls
// inside a well-formed character.
std::size_t utf8Offset(std::string_view text, std::size_t characters) {
    std::size_t i = 0;
    char32_t code = 0;
    for (std::size_t n = 0; n < characters && i < text.size(); ++n) i = step(text, i, code);
    return i;
}

std::string_view utf8Prefix(std::string_view text, std::size_t characters) {
    return text.substr(0, utf8Offset(text, characters));
}

int characterColumns(char32_t c) {
    // Combining marks below U+1100 count one column as well; no character counts zero.
    if (c < 0x1100) return 1;
    bool wide = (c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) || (c >= 0xAC00 && c <= 0xD7A3) ||
                (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
                (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

std::size_t utf8Columns(std::string_view text) {
    std::size_t columns = 0;
    char32_t code = 0;
    for (std::size_t i = 0; i < text.size();) {
        i = step(text, i, code);
        columns += static_cast<std::size_t>(characterColumns(code));
    }
    return columns;
}

std::string_view utf8ColumnPrefix(std::string_view text, std::size_t columns) {
    std::size_t used = 0, i = 0;
    char32_t code = 0;
    while (i < text.size()) {
        std::size_t next = step(text, i, code);
        used += static_cast<std::size_t>(characterColumns(code));
        // `i` still stands before the character that went over, so a wide one is left out whole:
        // "a" and two ideographs in 4 columns use 1, 3, then 5, and the second ideograph is
        // dropped.
        if (used > columns) break;
        i = next;
    }
    return text.substr(0, i);
}
