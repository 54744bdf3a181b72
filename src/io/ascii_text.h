// ascii_text.h: the few byte-wise text helpers that protocols and file
// formats need (schemes, element names, list entries): ASCII letters only,
// every other byte (UTF-8 included) left as it is.
#pragma once

#include <string>
#include <string_view>

namespace io {

// Whether `text` begins with `prefix`, ASCII letters compared without case.
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// A copy with A-Z made a-z.
std::string asciiLower(std::string_view text);
// Without the `blanks` at either end (spaces, tabs, CR and LF unless told).
std::string trimmed(std::string_view text, std::string_view blanks = " \t\r\n");
// The line of `text` that starts at `at`, without its "\n" (the last line
// also when no "\n" ends it); `at` moves past the line and its "\n". Call
// while `at` < text.size().
std::string_view nextLine(std::string_view text, std::size_t& at);

}  // namespace io
