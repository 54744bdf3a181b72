// The part of the folder reader that is the same on every system: which
// names are pictures.
#include "platform/folder_reader.h"

#include <algorithm>
#include <array>

namespace platform::folder_reader {

bool isPictureName(std::string_view name) {
    static constexpr std::array<std::string_view, 9> kEndings = {".jpg", ".jpeg", ".jpe", ".png", ".tga",
                                                                 ".webp", ".heic", ".heif", ".hif"};
    for (std::string_view ending : kEndings) {
        if (name.size() <= ending.size()) continue;
        const std::string_view end = name.substr(name.size() - ending.size());
        // ASCII letters alone: a name's other bytes (UTF-8 on Windows) stay as they are.
        const auto sameLetter = [](char c, char lower) { return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == lower; };
        if (std::equal(end.begin(), end.end(), ending.begin(), sameLetter)) return true;
    }
    return false;
}

}  // namespace platform::folder_reader
