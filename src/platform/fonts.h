// fonts.h: the door to the installed fonts.
//
// What each system implements, and where:
//                         Linux (fontconfig)           Windows (DirectWrite)
//   findFontFamily        linux/fonts_fontconfig.cpp   win32/fonts_win32.cpp
//   defaultSansFont       linux/fonts_fontconfig.cpp   win32/fonts_win32.cpp
//   fontsWithCharacter    linux/fonts_fontconfig.cpp   win32/fonts_win32.cpp
// Where Thai words start, from the system's dictionary, is the door thai_words.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Font lookup. A face is a file and its number inside it (collections hold several).
struct FontFile {
    std::string path;
    int index = 0;
};
// The installed face of this family (exactly that family); nothing when absent.
std::optional<FontFile> findFontFamily(const std::string& family);
// The system's general sans-serif face.
std::optional<FontFile> defaultSansFont();
// Outline faces that have character `c`, the best first, at most `limit`.
std::vector<FontFile> fontsWithCharacter(char32_t c, std::size_t limit);

}  // namespace platform
