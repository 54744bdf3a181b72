// font_faces.h: the faces text is drawn from: the main face, then any
// installed outline font that has a character the main face lacks.
//
// Fallback faces are the system's outline fonts that have the character, the
// best first, opened on first need and kept (at most kMaxFaces in all).
// Faces are read from a mapping of their file.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "platform/files.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FontFace {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;  // scaled to font units: positions come out unscaled
    double scale = 0;           // 1 / units per em
    std::string file;
    int index = 0;  // the face's number in its file (font collections hold several)
    std::shared_ptr<platform::MappedFile> bytes;  // what FreeType reads the face from
};

class FontFaces {
public:
    constexpr static int kNone = -1;
    constexpr static std::size_t kMaxFaces = 24;

    FontFaces() = default;
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;
    ~FontFaces() { close(); }

    // Opens the main face from `file`; false (and no faces at all) when
    // FreeType cannot read it as a scalable font.
    bool open(const std::string& file);
    void close();
    bool empty() const { return faces.empty(); }
    std::size_t size() const { return faces.size(); }
    const FontFace& operator[](int i) const { return faces[static_cast<std::size_t>(i)]; }

    // The face that draws `c`: `preferred` when it has it, else the main face,
    // else the first fallback that has it; kNone when no face has it.
    int faceFor(char32_t c, int preferred);

private:
    bool has(int face, char32_t c) const;
    int fallbackFor(char32_t c);
    int openFace(const std::string& file, int index);

    FT_Library library = nullptr;
    std::vector<FontFace> faces;
    std::unordered_map<char32_t, int> fallbacks;  // answers of fallbackFor
};
