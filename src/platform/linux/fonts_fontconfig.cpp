// Font lookup on Linux through fontconfig.
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <mutex>

namespace platform {
namespace {
// The best match for `family`; with `exact`, only when the match is that family.
std::optional<FontFile> match(const char* family, bool exact) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) return std::nullopt;
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions have to run before the match: they apply the configuration's rules and
    // fill in what the pattern leaves unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;
    std::optional<FontFile> file;
    FcChar8* name = nullptr;
    FcChar8* path = nullptr;
    int index = 0;
    // fontconfig answers with the nearest font even when the family is not installed, so an exact
    // search compares the name it got, ignoring case, and gives nothing if another family came
    // back.
    bool familyOk = !exact || (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch &&
                               strcasecmp(reinterpret_cast<const char*>(name), family) == 0);
    if (familyOk && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
        // The face's number within its file; it stays 0 when the pattern has none.
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        // path points into found, so it is used before found is destroyed.
        file = FontFile{reinterpret_cast<const char*>(path), index};
    }
    FcPatternDestroy(found);
    return file;
}

// fontconfig's list of every font sorted for "sans-serif", made once.
FcFontSet* sortedFonts() {
    static std::once_flag once;
    static FcFontSet* sorted = nullptr;
    // Threads arriving during the first call wait for it to finish. A failure leaves the list null
    // for good, as the call is not repeated.
    std::call_once(once, [] {
        if (!FcInit()) return;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        if (!pattern) return;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // FcFalse turns trimming off: otherwise fonts adding no characters to those before them
        // would be left out.
        sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
    });
    return sorted;
}
}  // namespace

std::optional<FontFile> findFontFamily(const std::string& family) { return match(family.c_str(), true); }
// "sans-serif" is an alias that resolves to a font with a name of its own, so an exact comparison
// would reject it.
std::optional<FontFile> defaultSansFont() { return match("sans-serif", false); }

std::vector<FontFile> fontsWithCharacter(char32_t c, std::size_t limit) {
    std::vector<FontFile> found;
    FcFontSet* set = sortedFonts();
    if (!set) return found;
    // Walks in fontconfig's order of preference, so a limit of 3 gives the three best-placed fonts
    // that pass the checks; a limit of 0 gives none.
    for (int i = 0; i < set->nfont && found.size() < limit; ++i) {
        FcPattern* font = set->fonts[i];
        FcCharSet* charset = nullptr;
        FcBool outline = FcFalse;
        FcChar8* file = nullptr;
        int index = 0;
        // The character set belongs to the font's pattern and is not destroyed here.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !FcCharSetHasChar(charset, c)) continue;
        // Bitmap-only fonts (colour emoji) are passed over: only outlines can be drawn.
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) continue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        found.push_back({reinterpret_cast<const char*>(file), index});
    }
    return found;
}

}  // namespace platform
