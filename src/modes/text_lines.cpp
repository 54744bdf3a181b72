#include "text_lines.h"

std::string capLine(const std::string& line, std::size_t limit, std::size_t keep) {
    if (line.size() <= limit) return line;
    return line.substr(0, keep) + " ...";
}

std::vector<std::string> articleLines(const std::string& text, float topY, bool& more) {
    std::vector<std::string> lines;
    more = false;
    if (text.empty()) return lines;
    // A normal line is 42 bytes and one more word; only a longer word makes it longer than twice that.
    auto add = [&](const std::string& line) {
        lines.push_back(capLine(line, 2 * kArticleLineBytes, kArticleLineBytes));
    };
    std::size_t pos = text.find(' ');
    if (pos == std::string::npos) {
        lines.push_back(capLine(text, kArticleLineBytes, kArticleLineBytes));
        return lines;
    }
    float lineY = topY;
    std::size_t start = 0;
    for (;;) {
        pos = text.find(' ', pos + 1);
        if (pos == std::string::npos || pos - start > kArticleLineBytes) {
            add(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
            lineY -= 1;
            start = pos;
        }
        if (lineY < -2) {
            more = true;
            break;
        }
        if (pos == std::string::npos) break;
    }
    return lines;
}
