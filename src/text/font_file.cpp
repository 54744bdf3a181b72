/*
 * Settles on the first hit: the override, then the names in fontFaces in order, then the system's
 * sans-serif font.
 */
#include "text/font_file.h"

#include "platform/fonts.h"

extern const char* const fontFaces[2];

namespace {
// Outer empty means no override; outer set with inner empty makes findFontFile report no font.
std::optional<std::optional<std::string>> forced;
}  // namespace

std::optional<std::string> findFontFile() {
    if (forced) return *forced;
    for (const char* face : fontFaces)
        if (auto file = platform::findFontFamily(face)) return file->path;
    if (auto file = platform::defaultSansFont()) return file->path;
    return std::nullopt;
}

void overrideFontFile(std::optional<std::optional<std::string>> path) { forced = std::move(path); }
