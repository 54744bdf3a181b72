#include "text/line_breaks.h"

#include "platform/thai_words.h"
#include "text/utf8.h"

#include <linebreak.h>

#include <algorithm>
#include <mutex>

namespace {

// The most characters of a Thai run handed to the dictionary at once: its
// search may grow faster than the text, and a word needs little context.
constexpr std::size_t kThaiPiece = 256;

// U+0E00-U+0E7F are E0 B8 xx and E0 B9 xx.
bool thaiAt(std::string_view text, std::size_t i) {
    return i + 2 < text.size() && text[i] == '\xE0' && (text[i + 1] == '\xB8' || text[i + 1] == '\xB9');
}

// The vowels and tone marks written above or below a letter: no line starts with one.
bool thaiMark(char32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E); }

// Where words start in a run of Thai, asked a piece at a time. A piece's last
// word may be cut by the piece's end: the next piece starts at that word,
// unless that would move on less than half a piece.
std::vector<std::size_t> thaiWordStarts(std::u32string_view run) {
    std::vector<std::size_t> starts;
    for (std::size_t from = 0; from < run.size();) {
        std::size_t length = std::min(kThaiPiece, run.size() - from);
        std::size_t next = from + length;
        for (std::size_t at : platform::thaiWordStarts(run.substr(from, length))) starts.push_back(from + at);
        if (next < run.size() && !starts.empty() && starts.back() >= from + length / 2) next = starts.back();
        from = next;
    }
    return starts;
}

// libunibreak leaves Thai to a dictionary (class SA, no break inside): where
// the dictionary starts a word, a line may end.
void allowThaiWordBreaks(std::string_view text, std::vector<char>& kinds) {
    std::u32string run;
    std::vector<std::size_t> lastBytes;
    for (std::size_t i = 0; i < text.size();) {
        if (!thaiAt(text, i)) {
            ++i;
            continue;
        }
        run.clear();
        lastBytes.clear();
        for (; thaiAt(text, i); i += 3) {
            run.push_back(0x0E00 + ((static_cast<char32_t>(static_cast<unsigned char>(text[i + 1])) - 0xB8) << 6) +
                          (static_cast<unsigned char>(text[i + 2]) & 0x3F));
            lastBytes.push_back(i + 2);
        }
        for (std::size_t at : thaiWordStarts(run)) {
            if (at == 0 || at >= run.size() || thaiMark(run[at])) continue;
            char& kind = kinds[lastBytes[at - 1]];
            if (kind == LINEBREAK_NOBREAK) kind = LINEBREAK_ALLOWBREAK;
        }
    }
}

}  // namespace

std::vector<LineBreak> lineBreaks(std::string_view text) {
    static std::once_flag once;
    std::call_once(once, init_linebreak);
    std::vector<LineBreak> breaks;
    if (text.empty()) return breaks;
    // libunibreak takes well-formed UTF-8 only; a bad byte becomes U+FFFD of three.
    std::string valid = validUtf8(text);
    bool changed = valid.size() != text.size();
    // Two kinds of character make libunibreak abort on an assertion. U+FFFF
    // is read as the end of the text: it becomes U+FFFD. The regional
    // indicators of flags (U+1F1E6-U+1F1FF) have a class its table lacks: they
    // become U+1F100, which breaks like a letter, so a flag's pair stays
    // together. Both are of the same length, so every offset still holds.
    // (A search over every code point in several contexts found no others.)
    for (std::size_t at = 0; (at = valid.find("\xEF\xBF\xBF", at)) != std::string::npos; at += 3) valid[at + 2] = '\xBD';
    for (std::size_t at = 0; (at = valid.find("\xF0\x9F\x87", at)) != std::string::npos; at += 4) {
        if (at + 3 >= valid.size() || static_cast<unsigned char>(valid[at + 3]) < 0xA6) continue;
        valid[at + 2] = '\x84';
        valid[at + 3] = '\x80';
    }
    std::vector<char> kinds(valid.size());
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(valid.data()), valid.size(), "", kinds.data());
    allowThaiWordBreaks(valid, kinds);
    std::size_t column = 0, spacesFrom = 0, spacesFromColumn = 0;
    char32_t code = 0;
    bool inSpaces = false;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        auto byte = static_cast<unsigned char>(valid[i]);
        if ((byte & 0xC0) != 0x80) {
            if (byte == ' ') {
                if (!inSpaces) {
                    spacesFrom = i;
                    spacesFromColumn = column;
                }
                inSpaces = true;
            } else {
                inSpaces = false;
            }
            std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            code = decodeUtf8(std::string_view(valid).substr(i, length), 1)[0];
            column += static_cast<std::size_t>(characterColumns(code));
        }
        if (i + 1 == valid.size() || (kinds[i] != LINEBREAK_ALLOWBREAK && kinds[i] != LINEBREAK_MUSTBREAK)) continue;
        LineBreak at = inSpaces ? LineBreak{spacesFrom, spacesFromColumn} : LineBreak{i + 1, column};
        if (at.byte > 0 && (breaks.empty() || breaks.back().byte != at.byte)) breaks.push_back(at);
    }
    // The bytes of `text` itself, when replacement characters changed the lengths.
    if (changed)
        for (auto& b : breaks) b.byte = utf8Offset(text, utf8Length(std::string_view(valid).substr(0, b.byte)));
    return breaks;
}
