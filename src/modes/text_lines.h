// text_lines.h: how the feed views cut a description into the lines they
// draw. Pure functions, so they are tested without OpenGL.
//
// Lengths are in columns (text/utf8.h: a character is one, a wide Chinese or
// Japanese character two) and lines end where Unicode allows a break
// (text/line_breaks.h), before the spaces there: the next line starts with them.
#pragma once

#include <string>
#include <vector>

// `line` as drawn: a line longer than `limit` columns is cut to its first
// `keep` columns and ends with " ...". One word of thousands of characters (a
// description without spaces) then costs a line's glyphs, not thousands.
std::string capLine(const std::string& line, std::size_t limit, std::size_t keep);

// Lines that end at the first break more than `width` columns after their
// start, each cut at twice that (capLine), until the text ends or `maxLines`
// are made; `more` is then true (also when nothing was left). A text with no
// break at all is one line cut at `width`.
std::vector<std::string> wrapLines(const std::string& text, std::size_t width, std::size_t maxLines, bool& more);

// The article view's description: wrapLines at 42, the first line at `topY`
// and each next one unit lower, until a line has been placed below -2.
std::vector<std::string> articleLines(const std::string& text, float topY, bool& more);

// The block behind the article: 25 lines of at least 25 columns each ending
// at a break; the description repeats pass after pass, with an empty turn
// between passes, until the 25 turns are used.
std::vector<std::string> backgroundLines(const std::string& description);

constexpr std::size_t kArticleLineColumns = 42;
