#include "modes/text_lines.h"

#include "text/line_breaks.h"
#include "text/utf8.h"

std::string capLine(const std::string& line, std::size_t limit, std::size_t keep) {
    if (utf8Columns(line) <= limit) return line;
    return std::string(utf8ColumnPrefix(line, keep)) + " ...";
}

std::vector<std::string> wrapLines(const std::string& text, std::size_t width, std::size_t maxLines, bool& more) {
    std::vector<std::string> lines;
    more = false;
    if (text.empty() || maxLines == 0) return lines;
    const std::vector<LineBreak> breaks = lineBreaks(text);
    if (breaks.empty()) return {capLine(text, width, width)};
    // A normal line is `width` columns and one more word; only a longer word makes it longer than twice that.
    LineBreak start{0, 0};
    // The first break is never taken: a line holds at least its first two words.
    for (std::size_t k = 1;; ++k) {
        bool end = k >= breaks.size();
        if (end || breaks[k].column - start.column > width) {
            std::size_t length = end ? std::string::npos : breaks[k].byte - start.byte;
            lines.push_back(capLine(text.substr(start.byte, length), 2 * width, width));
            if (!end) start = breaks[k];
        }
        if (lines.size() >= maxLines) {
            more = true;
            break;
        }
        if (end) break;
    }
    return lines;
}

std::vector<std::string> articleLines(const std::string& text, float topY, bool& more) {
    // Lines go one unit lower each; the one placed below -2 is the last.
    std::size_t maxLines = 1;
    for (float y = topY - 1; y >= -2; y -= 1) ++maxLines;
    return wrapLines(text, kArticleLineColumns, maxLines, more);
}

std::vector<std::string> backgroundLines(const std::string& d) {
    std::vector<std::string> lines;
    if (d.empty()) return lines;
    const std::vector<LineBreak> breaks = lineBreaks(d);
    constexpr std::size_t kEnd = std::string::npos;
    LineBreak pos = breaks.empty() ? LineBreak{kEnd, 0} : breaks[0];
    LineBreak start{0, 0};
    std::size_t next = 1;
    for (int turn = 0; turn < 25; ++turn) {
        if (pos.byte == kEnd) {
            // An empty turn, and the next pass starts over.
            pos = {0, 0};
            start = {0, 0};
            next = 0;
            continue;
        }
        while (pos.column - start.column < 25) {
            pos = next < breaks.size() ? breaks[next++] : LineBreak{kEnd, 0};
            if (pos.byte == kEnd) break;
        }
        // A word of thousands of characters is cut: the block draws each line a dozen times.
        lines.push_back(capLine(d.substr(start.byte, pos.byte == kEnd ? kEnd : pos.byte - start.byte), 50, 25));
        start = pos;
    }
    return lines;
}
