// The markup pattern on Boost.Regex, with a guard for the one kind of text
// that makes this pattern expensive.
//
// "<[a-zA-Z|/].*?>|&#.*?;" backtracks over the rest of the text for every
// opening ("<x" or "&#") that has no closer after it, which is quadratic on
// text full of such openings (and Boost gives up with an exception on the
// worst). Every other opening ends at its first closer, so the search is
// linear. Text with a dead opening is cleaned by an equivalent linear scan.
#include "markup_cleaning.h"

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
bool opensReference(const std::string& s, std::size_t i) { return s[i] == '&' && i + 1 < s.size() && s[i + 1] == '#'; }

bool hasDeadOpening(const std::string& s) {
    std::size_t lastGt = s.rfind('>');
    std::size_t lastSemi = s.rfind(';');
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (opensTag(s, i) && (lastGt == std::string::npos || lastGt < i + 2)) return true;
        if (opensReference(s, i) && (lastSemi == std::string::npos || lastSemi < i + 2)) return true;
    }
    return false;
}

// The same deletion as the pattern's leftmost-first, lazy matching, in one pass.
std::string deleteMatchesLinear(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    bool noGt = false, noSemi = false;  // once a closer is missing, it is missing for the rest
    std::size_t i = 0;
    while (i < s.size()) {
        if (!noGt && opensTag(s, i)) {
            std::size_t end = s.find('>', i + 2);
            if (end != std::string::npos) {
                i = end + 1;
                continue;
            }
            noGt = true;
        } else if (!noSemi && opensReference(s, i)) {
            std::size_t end = s.find(';', i + 2);
            if (end != std::string::npos) {
                i = end + 1;
                continue;
            }
            noSemi = true;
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

void decodeEntity(std::string& text, const std::string& entity, const std::string& replacement) {
    std::size_t at = text.find(entity);
    while (at != std::string::npos) {
        text.replace(at, entity.size(), replacement);
        at = text.find(entity, at + 1);
    }
}
}  // namespace

// Compiled once: loader threads clean descriptions with it while the window
// thread may call this again, and a compiled pattern is only ever read.
void compileMarkupPattern() {
    static std::once_flag once;
    std::call_once(once, [] { MarkupPattern.assign("<[a-zA-Z|/].*?>|&#.*?;", boost::regex::perl); });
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
    // Before the entities: decoding only shortens, and it is quadratic in the worst case.
    if (result.size() > kMaxKept) result.resize(kMaxKept);
    decodeEntity(result, "&amp;", "&");
    decodeEntity(result, "&quot;", "\"");
    decodeEntity(result, "&lt;", "<");
    decodeEntity(result, "&gt;", ">");
    decodeEntity(result, "&nbsp;", " ");
    out = std::move(result);
}
