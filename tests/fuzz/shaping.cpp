// Any bytes as a title or a description: shaped with the installed fonts,
// measured, cut into lines.
#include "modes/text_lines.h"
#include "text/font_faces.h"
#include "text/font_file.h"
#include "text/text_shaper.h"
#include "text/utf8.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FontFaces faces;
    static const bool opened = faces.open(findFontFile().value_or(""));
    (void)opened;
    std::string text(reinterpret_cast<const char*>(data), size);
    ShapedText shaped = shapeText(faces, text);
    if (shaped.glyphs.size() > 4 * kMaxShapedCharacters) __builtin_trap();
    bool more = false;
    for (const auto& line : articleLines(text, 0, more))
        if (utf8Columns(line) > 2 * kArticleLineColumns + 4) __builtin_trap();
    backgroundLines(text);
    return 0;
}
