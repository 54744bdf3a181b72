/*
 * Keeps a list of open faces, where a face's position is the number callers use for it, and
 * decides which face draws a character. The main face is opened first and so is number 0;
 * fallbacks are appended as characters need them. Numbers hold until close(), which empties the
 * list and the remembered answers together.
 */
#include "text/font_faces.h"

#include "platform/files.h"
#include "platform/fonts.h"

#include <hb-ft.h>

namespace {
// The fallback answers are kept per character; a text of thousands of
// distinct characters must not grow them without end.
constexpr std::size_t kMaxRemembered = 65536;
}  // namespace

// Gives the number of a face already open, else opens it; any failure returns kNone with the list
// unchanged.
int FontFaces::openFace(const std::string& file, int index) {
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (faces[i].file == file && faces[i].index == index) return static_cast<int>(i);
    if (faces.size() >= kMaxFaces) return kNone;
    if (!library && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return kNone;
    }
    // FreeType reads from this memory without copying it, so the mapping is stored beside the face
    // and must outlive it.
    auto bytes = std::make_shared<platform::MappedFile>(file);
    if (!bytes->ok()) return kNone;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), index, &face) != 0) return kNone;
    // A zero em size would break the division for scale below, and has() needs the Unicode charmap
    // to look characters up by code point.
    if (face->units_per_EM == 0 || !FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        return kNone;
    }
    hb_face_t* hbFace = hb_ft_face_create_referenced(face);
    hb_font_t* font = hb_font_create(hbFace);
    // The font holds its own reference to hbFace, so this drops only the local one.
    hb_face_destroy(hbFace);
    hb_font_set_scale(font, face->units_per_EM, face->units_per_EM);
    faces.push_back({face, font, 1.0 / face->units_per_EM, file, index, std::move(bytes)});
    return static_cast<int>(faces.size() - 1);
}

bool FontFaces::open(const std::string& file) {
    close();
    return openFace(file, 0) == 0;
}

void FontFaces::close() {
    for (auto& f : faces) {
        // HarfBuzz's font goes before the FreeType face it uses, and every face before the
        // library.
        hb_font_destroy(f.font);
        FT_Done_Face(f.face);
    }
    faces.clear();
    fallbacks.clear();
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
    int found = kNone;
    for (const platform::FontFile& candidate : platform::fontsWithCharacter(c, kMaxFaces)) {
        int face = openFace(candidate.path, candidate.index);
        // A candidate that failed to open is kNone, which has() rejects, so the search moves on.
        if (has(face, c)) {
            found = face;
            break;
        }
        if (faces.size() >= kMaxFaces) break;
    }
    if (fallbacks.size() >= kMaxRemembered) fallbacks.clear();
    // A kNone answer is remembered too, which spares asking the system again for a character no
    // font supplied.
    fallbacks.emplace(c, found);
    return found;
}
