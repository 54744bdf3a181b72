// The markup pattern on Boost.Regex, with a guard for the one kind of text
// that makes this pattern expensive.
//
// "<[a-zA-Z|/].*?>" backtracks over the rest of the text for every opening
// ("<x") that has no ">" after it, which is quadratic on text full of such
// openings (and Boost gives up with an exception on the worst). Every other
// opening ends at its first ">", so the search is linear. Text with a dead
// opening is cleaned by an equivalent linear scan.
#include "content/markup_cleaning.h"

#include "text/utf8.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <mutex>

#include <boost/regex.hpp>

#include <iterator>
#include <sstream>

namespace {
boost::regex MarkupPattern;
// The views show about a thousand bytes of a description: the whole text is
// cleaned (a cut inside a tag would show the rest of the tag as text), and
// then only this much is kept.
constexpr std::size_t kMaxKept = 16 * 1024;

bool opensTag(const std::string& s, std::size_t i) {
    if (s[i] != '<' || i + 1 >= s.size()) return false;
    unsigned char c = static_cast<unsigned char>(s[i + 1]);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '|' || c == '/';
}
bool hasDeadOpening(const std::string& s) {
    std::size_t lastGt = s.rfind('>');
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (opensTag(s, i) && (lastGt == std::string::npos || lastGt < i + 2)) return true;
    return false;
}

// The same deletion as the pattern's leftmost-first, lazy matching, in one pass.
std::string deleteMatchesLinear(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    bool noGt = false;  // once a ">" is missing, it is missing for the rest
    std::size_t i = 0;
    while (i < s.size()) {
        if (!noGt && opensTag(s, i)) {
            std::size_t end = s.find('>', i + 2);
            if (end != std::string::npos) {
                i = end + 1;
                continue;
            }
            noGt = true;
        }
        out += s[i++];
    }
    return out;
}

std::string deleteMatchesRegex(const std::string& s) {
    std::ostringstream merged;
    boost::regex_replace(std::ostreambuf_iterator<char>(merged), s.begin(), s.end(), MarkupPattern, "",
                         boost::format_all);
    return merged.str();
}

// The character a reference at `at` ("&#8217;", "&#x24;", "&eacute;") stands
// for, and its length; 0 when it is no reference (the "&" then stays).
std::size_t reference(const std::string& s, std::size_t at, char32_t& character) {
    constexpr std::size_t kLongest = 32;  // no entity name or number is longer
    std::size_t semi = s.find(';', at + 1);
    if (semi == std::string::npos || semi - at > kLongest || semi == at + 1) return 0;
    std::string body = s.substr(at + 1, semi - at - 1);
    if (body[0] == '#') {
        bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        std::size_t digits = hex ? 2 : 1;
        if (digits >= body.size()) return 0;
        char32_t value = 0;
        for (std::size_t i = digits; i < body.size(); ++i) {
            char c = body[i];
            int digit = c >= '0' && c <= '9' ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
            if (digit < 0) return 0;
            value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(digit), 0x110000);
        }
        // As browsers read them: nothing, a surrogate or beyond Unicode is U+FFFD.
        character = (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) ? kReplacementCharacter : value;
        return semi - at + 1;
    }
    const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(body.c_str()));
    if (!entity) return 0;
    character = entity->value;
    return semi - at + 1;
}

// One pass, so "&amp;lt;" shows "&lt;" and is not read twice.
std::string decodeReferences(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t character = 0;
        std::size_t length = s[i] == '&' ? reference(s, i, character) : 0;
        if (length == 0) {
            out += s[i++];
            continue;
        }
        appendUtf8(out, character);
        i += length;
    }
    return out;
}
}  // namespace

// Compiled once: loader threads clean descriptions with it while the window
// thread may call this again, and a compiled pattern is only ever read.
void compileMarkupPattern() {
    static std::once_flag once;
    std::call_once(once, [] { MarkupPattern.assign("<[a-zA-Z|/].*?>", boost::regex::perl); });
}

void CleanMarkup(const std::string& in, std::string& out) {
    const std::string& text = in;
    std::string result;
    try {
        compileMarkupPattern();
        result = hasDeadOpening(text) ? deleteMatchesLinear(text) : deleteMatchesRegex(text);
    } catch (const std::exception&) {
        result = deleteMatchesLinear(text);
    }
    // Before the references: decoding only shortens; the cut keeps characters whole.
    if (result.size() > kMaxKept) {
        std::size_t cut = kMaxKept;
        while (cut > 0 && (static_cast<unsigned char>(result[cut]) & 0xC0) == 0x80) --cut;
        result.resize(cut);
    }
    result = decodeReferences(result);
    out = std::move(result);
}
