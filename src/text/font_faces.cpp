#include "text/font_faces.h"

#include <fontconfig/fontconfig.h>
#include <hb-ft.h>

namespace {
// The fallback answers are kept per character; a text of thousands of
// distinct characters must not grow them without end.
constexpr std::size_t kMaxRemembered = 65536;
}  // namespace

int FontFaces::openFace(const std::string& file, int index) {
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (faces[i].file == file && faces[i].index == index) return static_cast<int>(i);
    if (faces.size() >= kMaxFaces) return kNone;
    if (!library && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return kNone;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0) return kNone;
    if (face->units_per_EM == 0 || !FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        return kNone;
    }
    hb_face_t* hbFace = hb_ft_face_create_referenced(face);
    hb_font_t* font = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_font_set_scale(font, face->units_per_EM, face->units_per_EM);
    faces.push_back({face, font, 1.0 / face->units_per_EM, file, index});
    return static_cast<int>(faces.size() - 1);
}

bool FontFaces::open(const std::string& file) {
    close();
    return openFace(file, 0) == 0;
}

void FontFaces::close() {
    for (auto& f : faces) {
        hb_font_destroy(f.font);
        FT_Done_Face(f.face);
    }
    faces.clear();
    fallbacks.clear();
    if (sorted) FcFontSetDestroy(static_cast<FcFontSet*>(sorted));
    sorted = nullptr;
    sortTried = false;
    if (library) FT_Done_FreeType(library);
    library = nullptr;
}

bool FontFaces::has(int face, char32_t c) const {
    return face >= 0 && static_cast<std::size_t>(face) < faces.size() && FT_Get_Char_Index(faces[static_cast<std::size_t>(face)].face, c) != 0;
}

int FontFaces::faceFor(char32_t c, int preferred) {
    if (faces.empty()) return kNone;
    if (has(preferred, c)) return preferred;
    if (has(0, c)) return 0;
    return fallbackFor(c);
}

int FontFaces::fallbackFor(char32_t c) {
    if (auto known = fallbacks.find(c); known != fallbacks.end()) return known->second;
    if (!sortTried) {
        sortTried = true;
        if (FcInit()) {
            FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
            if (pattern) {
                FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
                FcDefaultSubstitute(pattern);
                FcResult result = FcResultNoMatch;
                sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
                FcPatternDestroy(pattern);
            }
        }
    }
    int found = kNone;
    if (auto* set = static_cast<FcFontSet*>(sorted)) {
        for (int i = 0; i < set->nfont && found == kNone; ++i) {
            FcPattern* font = set->fonts[i];
            FcCharSet* charset = nullptr;
            FcBool outline = FcFalse;
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !FcCharSetHasChar(charset, c)) continue;
            if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) continue;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            int face = openFace(reinterpret_cast<const char*>(file), index);
            if (has(face, c)) found = face;
            if (faces.size() >= kMaxFaces) break;
        }
    }
    if (fallbacks.size() >= kMaxRemembered) fallbacks.clear();
    fallbacks.emplace(c, found);
    return found;
}
