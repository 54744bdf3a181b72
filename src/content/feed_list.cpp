#include "content/feed_list.h"

#include "io/ascii_text.h"
#include "io/picture_walk.h"
#include "platform/files.h"

#include <functional>
#include <sstream>

const char* const feedListFileName = "tarvo_feeds.txt";

std::string exampleFeedList() {
    std::string text =
        "// The feed list of the Tarvo screen saver. Lines starting with // are comments.\n"
        "//\n"
        "// RSS and Atom feeds, one a line: the name shown, a semicolon, the address.\n"
        "[RSS:feeds]\n"
        "// BBC News;https://feeds.bbci.co.uk/news/rss.xml\n"
        "// A local file works too;/home/me/feed.xml\n"
        "\n"
        "// The photo mode's photos, separated by semicolons or a line each: a folder\n"
        "// of pictures (its subfolders too), the address of a feed with pictures,\n"
        "// or tags of public photos.\n"
        "[FLICKR_RSS:populartags]\n";
    if (const std::optional<std::string> pictures = platform::picturesFolder()) text += *pictures + "\n";
    text +=
        "// https://example.org/photos.rss\n"
        "// sky;food;architecture\n";
    return text;
}

namespace {
std::optional<std::string> givenFeedList;
constexpr std::size_t kMaxFeedListBytes = 1 << 20;

bool isFile(const std::string& path) { return platform::isRegularFile(path); }
}  // namespace

void setFeedListPath(std::optional<std::string> path) { givenFeedList = std::move(path); }

std::string configFeedListPath() { return platform::configDir() + "/" + feedListFileName; }

std::string feedListPath() {
    if (givenFeedList) return *givenFeedList;
    if (isFile(feedListFileName)) return feedListFileName;
    if (std::string inConfig = configFeedListPath(); isFile(inConfig)) return inConfig;
    return {};
}

const std::vector<FeedEntry> defaultFeedEntries = {
    {"Slashdot", "http://slashdot.org/rss/index.rss"},
    {"Engadget", "http://www.engadget.com/rss.xml"},
};

const std::vector<std::string> defaultPopularTags = {"toronto", "food", "tokyo", "sky", "hongkong", "architecture"};

namespace {
// Reads the next line without its line feed, and without a carriage return
// right before the line feed.
bool nextLine(std::istream& file, std::string& line) {
    if (!std::getline(file, line)) return false;
    if (!file.eof() && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Hands `take` each kept line after the first one starting with `header`,
// up to the end of the file or, with `endsAtHeader`, the next line starting with '['.
void forEachSectionLine(const char* header, bool endsAtHeader, const std::function<void(const std::string&)>& take) {
    const std::string path = feedListPath();
    if (path.empty() || !isFile(path)) return;  // a folder or a device reads as nothing
    // At most the first MiB: a huge file (or one without line breaks) costs no more.
    std::string head = platform::readFile(path, kMaxFeedListBytes).value_or(std::string());
    // A byte order mark is no part of the first line (editors on some systems write one).
    if (head.rfind("\xEF\xBB\xBF", 0) == 0) head.erase(0, 3);
    std::istringstream file(head);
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
        // Unsigned: the bytes of a UTF-8 character are letters, not control codes.
        auto c = static_cast<unsigned char>(line[skip]);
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
        entries.push_back(
            {line.substr(0, separator), io::trimmed(std::string_view(line).substr(separator + 1), " \t")});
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
