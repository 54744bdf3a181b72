/*
 * Turns a UTF-8 string into glyphs at pen positions. The text is decoded and stripped of control
 * characters, then each character left gets a bidi level, a face and a script. Neighbours that
 * agree in all three form a run; each run is shaped with its pen starting at zero, and the runs
 * are then put in visual order and laid end to end. Levels, faces, scripts and clusters are all
 * indexed by the stripped text; only `original` leads back to positions in the decoded string.
 */
#include "text/text_shaper.h"

#include "text/glyph_cache.h"
#include "text/utf8.h"

#include <fribidi.h>

#include <algorithm>

namespace {
// `start` and `length` index the stripped text. The three vectors run in parallel, one entry a
// glyph, so whatever adds a glyph must push to all of them.
struct Run {
    std::size_t start, length;
    int face;
    hb_script_t script;
    FriBidiLevel level;
    std::vector<PlacedGlyph> glyphs;  // pen-relative, visual order
    std::vector<std::size_t> clusters;
    std::vector<float> advances;
    float advance = 0;
};

// Tabs and line feeds fall under this too, so they take no width.
bool drawsNothing(char32_t c) { return c < 0x20 || c == 0x7F; }

bool isNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Marks, joiners and selectors belong with the character before them.
bool attaches(hb_unicode_funcs_t* ufuncs, char32_t c) {
    auto category = hb_unicode_general_category(ufuncs, c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || category == HB_UNICODE_GENERAL_CATEGORY_FORMAT ||
           (c >= 0xFE00 && c <= 0xFE0F);
}

// One embedding level a character: even reads left to right, odd right to left.
std::vector<FriBidiLevel> bidiLevels(const std::u32string& text) {
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size(), 0);
    fribidi_get_bidi_types(chars, n, types.data());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // FriBidi returns the highest level plus one, so zero can only mean failure; the text is then
    // laid out as plain left to right.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), 0);
    return levels;
}

void shapeRun(FontFaces& faces, const std::u32string& text, hb_buffer_t* buffer, Run& run) {
    // Without a face there is nothing to shape with: every character becomes one box, and its
    // cluster is its own index.
    if (run.face == FontFaces::kNone) {
        for (std::size_t i = 0; i < run.length; ++i) {
            run.glyphs.push_back({FontFaces::kNone, 0, run.advance, 0});
            run.clusters.push_back(run.start + i);
            run.advances.push_back(kBoxAdvance);
            run.advance += kBoxAdvance;
        }
        return;
    }
    const FontFace& face = faces[run.face];
    hb_buffer_clear_contents(buffer);
    // The whole text goes in with the run marked by offset and length, so HarfBuzz sees the
    // characters on either side and Arabic letters can join across a run's edge. Clusters
    // therefore come back as indices into the whole stripped text, not into the run.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(run.start), static_cast<int>(run.length));
    // HarfBuzz hands back a right-to-left run's glyphs already in visual order, so later only
    // whole runs are reversed, never the glyphs inside them.
    hb_buffer_set_direction(buffer, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, run.script);
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_shape(face.font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
        // A glyph the cmap promised but shaping could not find draws the box.
        bool missing = info[i].codepoint == 0;
        // Offsets shift this glyph alone; only the advance moves the pen.
        float x = run.advance + static_cast<float>(position[i].x_offset * face.scale);
        float y = static_cast<float>(position[i].y_offset * face.scale);
        run.glyphs.push_back({missing ? FontFaces::kNone : run.face, info[i].codepoint, x, y});
        run.clusters.push_back(info[i].cluster);
        run.advances.push_back(missing ? kBoxAdvance : static_cast<float>(position[i].x_advance * face.scale));
        run.advance += run.advances.back();
    }
}

// Reverses every stretch of runs at or above each level, highest first.
void toVisualOrder(std::vector<Run>& runs) {
    if (runs.empty()) return;
    // 256 lies above any level, so text without an odd level skips the loop below and keeps its
    // order.
    int highest = 0, lowestOdd = 256;
    for (const auto& r : runs) {
        highest = std::max(highest, int(r.level));
        if (r.level % 2) lowestOdd = std::min(lowestOdd, int(r.level));
    }
    // Runs A B C D at levels 0 1 2 1: level 2 reverses C alone, level 1 reverses B C D, giving A D
    // C B.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}
}  // namespace

ShapedText shapeText(FontFaces& faces, std::string_view utf8) {
    ShapedText shaped;
    if (faces.empty()) return shaped;
    std::u32string text = decodeUtf8(utf8, kMaxShapedCharacters);
    // Positions of what is drawn in the text as given, for the measuring rule.
    std::vector<std::size_t> original;
    std::u32string drawn;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!drawsNothing(text[i])) {
            drawn.push_back(text[i]);
            original.push_back(i);
        }
    if (drawn.empty()) return shaped;

    hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
    std::vector<FriBidiLevel> levels = bidiLevels(drawn);
    std::vector<int> faceOf(drawn.size());
    std::vector<hb_script_t> scriptOf(drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        scriptOf[i] = hb_unicode_script(ufuncs, drawn[i]);
        bool follows = i > 0 && (attaches(ufuncs, drawn[i]) || isNeutralScript(scriptOf[i]));
        // Marks and neutral characters ask with the face of the character before them, so a space
        // or comma need not split a run; others ask with face 0.
        faceOf[i] = faces.faceFor(drawn[i], follows ? faceOf[i - 1] : 0);
        // A mark no face has stays with its base's face, so that the face does not separate the
        // two.
        if (faceOf[i] == FontFaces::kNone && i > 0 && attaches(ufuncs, drawn[i])) faceOf[i] = faceOf[i - 1];
    }
    // Neutral characters take the script before them (the one after, at the start).
    hb_script_t last = HB_SCRIPT_COMMON;
    for (auto& s : scriptOf) {
        if (isNeutralScript(s)) s = last;
        else last = s;
    }
    // Only neutrals at the start are still unresolved here. In "(", a Hebrew letter, "1", the
    // digit became Hebrew in the first pass and the bracket does in this one; a text of digits
    // alone ends up Latin.
    hb_script_t next = HB_SCRIPT_LATIN;
    for (std::size_t i = drawn.size(); i-- > 0;) {
        if (!isNeutralScript(scriptOf[i])) next = scriptOf[i];
        else scriptOf[i] = next;
    }

    std::vector<Run> runs;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Runs are made in logical order and cover the stripped text without gaps.
        if (runs.empty() || runs.back().face != faceOf[i] || runs.back().script != scriptOf[i] || runs.back().level != levels[i])
            runs.push_back({i, 0, faceOf[i], scriptOf[i], levels[i], {}, {}, {}, 0});
        ++runs.back().length;
    }
    // One buffer serves all runs; shapeRun clears it before each use.
    hb_buffer_t* buffer = hb_buffer_create();
    for (auto& run : runs) shapeRun(faces, drawn, buffer, run);
    hb_buffer_destroy(buffer);
    toVisualOrder(runs);

    float pen = 0;
    for (const auto& run : runs) {
        for (std::size_t g = 0; g < run.glyphs.size(); ++g) {
            PlacedGlyph glyph = run.glyphs[g];
            glyph.x += pen;
            shaped.glyphs.push_back(glyph);
            // Counted by place in the decoded text, not on the line, so stripped characters use up
            // the limit too: after one leading tab, stripped index 249 is the last that counts. A
            // ligature counts whole, by the character its cluster names.
            if (original[run.clusters[g]] < kMeasuredCharacters) shaped.measured += run.advances[g];
        }
        pen += run.advance;
    }
    shaped.advance = pen;
    return shaped;
}
