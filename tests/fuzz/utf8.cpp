// UTF-8 reading, cutting and line breaking agree with each other on any bytes.
#include "text/line_breaks.h"
#include "text/utf8.h"

#include <cstdint>

// Checks the UTF-8 functions against one another rather than against expected values: decoding,
// repairing, encoding again, counting and cutting must give matching answers for the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::u32string characters = decodeUtf8(text);
    std::string valid = validUtf8(text);
    if (characters.size() != utf8Length(text) || decodeUtf8(valid) != characters) __builtin_trap();
    std::string again;
    for (char32_t c : characters) appendUtf8(again, c);
    if (again != valid) __builtin_trap();
    std::size_t half = characters.size() / 2;
    if (utf8Length(utf8Prefix(text, half)) != half) __builtin_trap();
    if (utf8Columns(utf8ColumnPrefix(text, 10)) > 10) __builtin_trap();
    // Starting from 0 makes a break at byte 0 fail too: breaks must rise strictly and lie inside
    // the text, none at its end.
    std::size_t last = 0;
    for (const LineBreak& b : lineBreaks(text)) {
        if (b.byte <= last || b.byte >= size) __builtin_trap();
        last = b.byte;
    }
    return 0;
}
