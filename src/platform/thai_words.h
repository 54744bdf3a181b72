// thai_words.h: the door to where Thai words start. Thai is written without
// spaces between words, so where a line may end inside it only a dictionary
// knows. A library of its own (thai_words), so that the line breaker takes it
// without the rest of the platform.
//
// What each system implements, and where:
//                     Linux (libthai)                  Windows (Uniscribe)
//   thaiWordStarts    linux/thai_words_libthai.cpp     win32/thai_words_win32.cpp
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

// The places in `thai` (a run of the Thai block, U+0E00-U+0E7F) where a new
// word starts, counted in characters, in order; none at its start or end.
// None at all where the system has no Thai dictionary. Safe from any thread.
std::vector<std::size_t> thaiWordStarts(std::u32string_view thai);

}  // namespace platform
