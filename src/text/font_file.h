// font_file.h: which font file the outline font is built from.
#pragma once

#include <optional>
#include <string>

// Asks fontconfig for each face in turn, taking a face only when the match is
// that family, then for the best sans-serif match. Nothing when there is no font.
std::optional<std::string> findFontFile();

// Tests: make the lookup give this path (or nothing) instead of asking fontconfig.
void overrideFontFile(std::optional<std::optional<std::string>> path);
