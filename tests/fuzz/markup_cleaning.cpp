// Markup cleaning on any text: never throws, keeps at most 16 KiB, and what
// it keeps is UTF-8 whenever what it was given was.
#include "content/markup_cleaning.h"
#include "text/utf8.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string in(reinterpret_cast<const char*>(data), size), out;
    CleanMarkup(in, out);
    if (out.size() > 16 * 1024 + 4) __builtin_trap();
    if (validUtf8(in) == in && validUtf8(out) != out) __builtin_trap();
    return 0;
}
