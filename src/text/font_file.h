// font_file.h: which font file the outline font is built from.
#pragma once

#include <optional>
#include <string>

// Asks the system for each face in turn, taking a face only when it is that
// family, then for its sans-serif face. Nothing when there is no font.
std::optional<std::string> findFontFile();

// Tests: make the lookup give this path (or nothing) instead of asking the system.
void overrideFontFile(std::optional<std::optional<std::string>> path);
