#include "feed_list.h"

#include <fstream>
#include <functional>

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

// Hands `take` each kept line after the first one starting with `header`,
// up to the end of the file or, with `endsAtHeader`, the next line starting with '['.
void forEachSectionLine(const char* header, bool endsAtHeader, const std::function<void(const std::string&)>& take) {
    std::ifstream file(feedListFileName, std::ios::binary);
    bool inSection = false;
    std::string line;
    while (nextLine(file, line)) {
        if (!prepareLine(line)) continue;
        if (line.rfind(header, 0) == 0) {
            inSection = true;
            continue;
        }
        if (!inSection) continue;
        if (endsAtHeader && line[0] == '[') break;
        take(line);
    }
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
    std::vector<FeedEntry> entries;
    // The feed section ends at the next section header.
    forEachSectionLine("[RSS:feeds]", true, [&](const std::string& line) {
        std::size_t separator = line.find(';');
        if (separator == std::string::npos || separator == 0) return;
        // White space around an address is never part of it ("Name ; http://...").
        std::string url = line.substr(separator + 1);
        const std::size_t begin = url.find_first_not_of(" \t");
        const std::size_t end = url.find_last_not_of(" \t");
        url = begin == std::string::npos ? std::string() : url.substr(begin, end - begin + 1);
        entries.push_back({line.substr(0, separator), url});
    });
    return entries.empty() ? defaultFeedEntries : entries;
}

std::vector<std::string> readPopularTags() {
    std::vector<std::string> tags;
    // The tag section runs to the end of the file.
    forEachSectionLine("[FLICKR_RSS:populartags]", false, [&](const std::string& line) {
        // Empty segments (a ";" first, two side by side, one at the end) are dropped.
        std::size_t start = 0;
        while (start <= line.size()) {
            std::size_t end = line.find(';', start);
            if (end == std::string::npos) end = line.size();
            if (end > start) tags.push_back(line.substr(start, end - start));
            start = end + 1;
        }
    });
    return tags.empty() ? defaultPopularTags : tags;
}
