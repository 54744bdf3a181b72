// text_direction.h: which way a paragraph reads, as FriBidi decides it for
// the paragraph as a whole: by its first strong character (a letter of a
// script with a direction). The feed views place a right-to-left paragraph's
// lines as the mirror image of a left-to-right one's, so that the end where
// each line begins is the one kept on the screen.
#pragma once

#include <string_view>

// True when the first strong character of `utf8` is right-to-left (Hebrew,
// Arabic, ...); false for a left-to-right one and for a text without any.
bool readsRightToLeft(std::string_view utf8);
