// text_lines.h: how the feed views cut a description into the lines they
// draw. Pure functions, so they are tested without OpenGL.
#pragma once

#include <string>
#include <vector>

// `line` as drawn: a line longer than `limit` bytes is cut to `keep` bytes
// and ends with " ...". One word of thousands of bytes (a description without
// spaces) then costs a line's glyphs, not thousands.
std::string capLine(const std::string& line, std::size_t limit, std::size_t keep);

// The article view's description: lines that break at the first space after
// 42 bytes, the first at `topY` and each next one unit lower, until the end
// of the text or until a line has been placed below -2, after which " ..."
// follows (`more`). A description without spaces is one line, cut at 42.
std::vector<std::string> articleLines(const std::string& text, float topY, bool& more);

constexpr std::size_t kArticleLineBytes = 42;
