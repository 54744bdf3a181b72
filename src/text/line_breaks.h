// line_breaks.h: where a line of text may end, by Unicode's line breaking
// rules (UAX #14), so that Chinese and Japanese text without spaces wraps
// and a URL or a number is not cut in the middle. Thai, written without
// spaces between words, breaks between the words the system's dictionary
// finds (platform/thai_words.h).
//
// The views break a line before the spaces that end it: the spaces go to the
// start of the next line, as they always have.
#pragma once

#include <string_view>
#include <vector>

struct LineBreak {
    std::size_t byte;       // the line ends before this byte
    std::size_t column;     // ... after this many columns of the text (utf8.h)
};

// Every place inside `text` where a line may end, in order; none at its ends.
std::vector<LineBreak> lineBreaks(std::string_view text);
