#include "feed_list.h"

#include <fstream>

const char* const feedListFileName = "tarvo_feeds.txt";

const std::vector<FeedEntry> defaultFeedEntries = {
    {"Slashdot", "http://slashdot.org/rss/index.rss"},
    {"Engadget", "http://www.engadget.com/rss.xml"},
};

const std::vector<std::string> defaultPopularTags = {"toronto", "food", "tokyo", "sky", "hongkong", "architecture"};

namespace {
// Reads the next line without its line feed, and without a carriage return
// right before the line feed.
bool nextLine(std::ifstream& file, std::string& line) {
    if (!std::getline(file, line)) return false;
    if (!file.eof() && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}
}  // namespace

bool prepareLine(std::string& line) {
    if (line.empty()) return false;
    std::size_t skip = 0;
    while (skip < line.size()) {
        auto c = static_cast<signed char>(line[skip]);
        if (c == ' ' || c == '\t' || c < 31) ++skip;
        else break;
    }
    line.erase(0, skip);
    if (line.empty()) return false;
    return !(line.size() >= 2 && line[0] == '/' && line[1] == '/');
}

std::vector<FeedEntry> readFeedEntries() {
    std::ifstream file(feedListFileName, std::ios::binary);
    if (!file) return defaultFeedEntries;
    std::vector<FeedEntry> entries;
    bool inSection = false;
    std::string line;
    while (nextLine(file, line)) {
        if (!prepareLine(line)) continue;
        if (line.rfind("[RSS:feeds]", 0) == 0) {
            inSection = true;
            continue;
        }
        if (!inSection) continue;
        if (line[0] == '[') break;
        std::size_t separator = line.find(';');
        if (separator == std::string::npos || separator == 0) continue;
        entries.push_back({line.substr(0, separator), line.substr(separator + 1)});
    }
    return entries.empty() ? defaultFeedEntries : entries;
}

std::vector<std::string> readPopularTags() {
    std::ifstream file(feedListFileName, std::ios::binary);
    if (!file) return defaultPopularTags;
    std::vector<std::string> tags;
    bool inSection = false;
    std::string line;
    while (nextLine(file, line)) {
        if (!prepareLine(line)) continue;
        if (line.rfind("[FLICKR_RSS:populartags]", 0) == 0) {
            inSection = true;
            continue;
        }
        if (!inSection) continue;
        // Empty segments (a ";" first, two side by side, one at the end) are dropped.
        std::size_t start = 0;
        while (start <= line.size()) {
            std::size_t end = line.find(';', start);
            if (end == std::string::npos) end = line.size();
            if (end > start) tags.push_back(line.substr(start, end - start));
            start = end + 1;
        }
    }
    return tags.empty() ? defaultPopularTags : tags;
}
