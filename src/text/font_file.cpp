#include "text/font_file.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

extern const char* const fontFaces[2];

namespace {
std::optional<std::optional<std::string>> forced;

// The file of the best match for `family`; with `exact`, only when the match is that family.
std::optional<std::string> match(const char* family, bool exact) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) return std::nullopt;
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;
    std::optional<std::string> file;
    FcChar8* name = nullptr;
    FcChar8* path = nullptr;
    bool familyOk = !exact || (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch &&
                               strcasecmp(reinterpret_cast<const char*>(name), family) == 0);
    if (familyOk && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(found);
    return file;
}
}  // namespace

std::optional<std::string> findFontFile() {
    if (forced) return *forced;
    if (!FcInit()) return std::nullopt;
    for (const char* face : fontFaces)
        if (auto file = match(face, true)) return file;
    return match("sans-serif", false);
}

void overrideFontFile(std::optional<std::optional<std::string>> path) { forced = std::move(path); }
