// thai_words.h: where Thai words start. Thai is written without spaces
// between words, so where a line may end inside it only a dictionary knows:
// libthai's on Linux (posix/), the system's own through Uniscribe on Windows
// (win32/). A library of its own, so that the line breaker takes it without
// the rest of the door.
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
