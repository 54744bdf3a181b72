#include "content/feed_list_document.h"

#include "content/feed_list.h"
#include "content/windows_1252.h"
#include "io/ascii_text.h"
#include "io/web_address.h"
#include "text/utf8.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {
constexpr std::string_view kFeedHeader = "[RSS:feeds]";
constexpr std::string_view kPhotoHeader = "[FLICKR_RSS:populartags]";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The text for the windows: UTF-8 as it is; anything else read as Windows-1252.
std::string forWindows(const std::string& bytes, bool& foreign) {
    if (validUtf8(bytes) == bytes) return bytes;
    foreign = true;
    std::string out(bytes.size() * 3, '\0');
    int outLength = static_cast<int>(out.size()), inLength = static_cast<int>(bytes.size());
    if (decodeWindows1252(reinterpret_cast<unsigned char*>(out.data()), &outLength,
                          reinterpret_cast<const unsigned char*>(bytes.data()), &inLength) < 0)
        return validUtf8(bytes);  // a byte Windows-1252 leaves undefined: U+FFFD for the bad ones
    out.resize(static_cast<std::size_t>(outLength));
    return out;
}

bool hasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

bool isDrivePath(std::string_view text) {
    return text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
           (text[2] == '/' || text[2] == '\\');
}

bool isLocalPath(std::string_view text) {
    return text[0] == '/' || text == "~" || startsWith(text, "~/") || startsWith(text, "~\\") || isDrivePath(text) ||
           startsWith(text, "\\\\");
}

// An output line: its bytes and its end.
struct Out {
    std::string bytes;
    std::string end;
};
}  // namespace

FeedListDocument FeedListDocument::parse(std::string_view bytes) {
    FeedListDocument doc;
    doc.original = std::string(bytes);
    doc.splitLines(bytes);
    doc.readSections();
    doc.feeds = doc.feedsRead;
    doc.photos = doc.photosRead;
    return doc;
}

// Each line with its own end; the file's first end is the one new lines get.
void FeedListDocument::splitLines(std::string_view bytes) {
    std::size_t at = 0;
    bool firstEnd = true;
    while (at < bytes.size()) {
        std::size_t feed = bytes.find('\n', at);
        Line line;
        if (feed == std::string_view::npos) {
            line.bytes = std::string(bytes.substr(at));
            at = bytes.size();
        } else {
            line.bytes = std::string(bytes.substr(at, feed - at));
            if (!line.bytes.empty() && line.bytes.back() == '\r') {
                line.bytes.pop_back();
                line.end.push_back('\r');
            }
            line.end.push_back('\n');
            at = feed + 1;
            if (firstEnd) lineEnd = line.end;
            firstEnd = false;
        }
        lines.push_back(std::move(line));
    }
    if (startsWith(bytes, kByteOrderMark)) lines.front().bytes.erase(0, kByteOrderMark.size());
}

// Where each reader of the saver stands: the feed section ends at the next
// line starting with "["; the photo section would run to the end of the
// file, but here it ends at the feed section's header, which a file written
// with the photo section last never has after it.
void FeedListDocument::readSections() {
    enum class In { Nothing, Feeds, Photos, Done } in = In::Nothing;
    bool feedsFound = false, photosFound = false;
    for (Line& line : lines) {
        std::string kept = line.bytes;
        if (!prepareLine(kept)) continue;
        if (!feedsFound && startsWith(kept, kFeedHeader)) {
            line.kind = Line::Kind::FeedHeader;
            feedsFound = true;
            if (photosFound) photoNotLast = true;
            in = In::Feeds;
        } else if (!photosFound && startsWith(kept, kPhotoHeader)) {
            line.kind = Line::Kind::PhotoHeader;
            photosFound = true;
            in = In::Photos;
        } else if (in == In::Feeds) {
            if (startsWith(kept, kFeedHeader)) continue;  // the reader's header again: nothing
            if (kept[0] == '[') in = In::Done;
            else readFeedLine(line, kept);
        } else if (in == In::Photos) {
            if (!startsWith(kept, kPhotoHeader)) readPhotoLine(line, kept);
        }
    }
}

// "name;address": a line without a name is nothing.
void FeedListDocument::readFeedLine(Line& line, const std::string& kept) {
    const std::size_t separator = kept.find(';');
    if (separator == std::string::npos || separator == 0) return;
    line.kind = Line::Kind::Feed;
    line.firstEntry = static_cast<int>(feedsRead.size());
    const std::string value = io::trimmed(std::string_view(kept).substr(separator + 1), " \t");
    feedsRead.push_back({forWindows(kept.substr(0, separator), foreignBytes), forWindows(value, foreignBytes), line.firstEntry});
}

// Photo sources separated by ";", empty ones left out.
void FeedListDocument::readPhotoLine(Line& line, const std::string& kept) {
    line.kind = Line::Kind::Photo;
    line.firstEntry = static_cast<int>(photosRead.size());
    std::size_t start = 0;
    while (start <= kept.size()) {
        std::size_t end = kept.find(';', start);
        if (end == std::string::npos) end = kept.size();
        const std::string entry = io::trimmed(std::string_view(kept).substr(start, end - start), " \t");
        if (!entry.empty()) {
            photosRead.push_back({forWindows(entry, foreignBytes), static_cast<int>(photosRead.size())});
            ++line.entryCount;
        }
        start = end + 1;
    }
    if (line.entryCount == 0) line.kind = Line::Kind::Other;
}

bool FeedListDocument::changed() const {
    auto same = [](const auto& now, const auto& read) {
        if (now.size() != read.size()) return false;
        for (std::size_t i = 0; i < now.size(); ++i)
            if (!(now[i] == read[i]) || now[i].origin != static_cast<int>(i)) return false;
        return true;
    };
    return !same(feeds, feedsRead) || !same(photos, photosRead);
}

namespace {
// Where the edited entries go among the lines read: an entry read keeps a
// place of an entry read (the places in file order, handed out in the
// edited order, so a move swaps two lines and leaves the comments between
// them), an entry removed leaves its place, and a new one goes right after
// the entry before it in the list.
template <typename Item>
struct Placing {
    std::map<int, int> atPlace;             // place (entry read) -> edited index
    std::map<int, std::vector<int>> after;  // place -> new edited indexes after it
    std::vector<int> first;                 // new entries before every place

    explicit Placing(const std::vector<Item>& items) {
        std::vector<int> places;
        for (const Item& item : items)
            if (item.origin >= 0) places.push_back(item.origin);
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        std::size_t next = 0;
        int lastPlace = -1;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const Item& item = items[static_cast<std::size_t>(i)];
            if (item.origin >= 0 && next < places.size() && !atPlace.count(places[next])) {
                lastPlace = places[next++];
                atPlace[lastPlace] = i;
            } else if (lastPlace < 0) {
                first.push_back(i);
            } else {
                after[lastPlace].push_back(i);
            }
        }
    }
};
}  // namespace

struct FeedListDocument::Writing {
    const FeedListDocument& doc;
    const Placing<ListedFeed> feedPlaces;
    const Placing<ListedPhoto> photoPlaces;
    // The photo section is gathered apart: it goes last.
    std::vector<Out> head, photoSection;
    std::vector<Out>* out = &head;
    bool feedHeaderSeen = false, photoHeaderSeen = false, feedsFirstDone = false, photosFirstDone = false;

    explicit Writing(const FeedListDocument& document)
        : doc(document), feedPlaces(document.feeds), photoPlaces(document.photos) {}

    // The feed's own line when it is as it was read, else written afresh.
    std::string feedLine(int i) const {
        const ListedFeed& item = doc.feeds[static_cast<std::size_t>(i)];
        if (item.origin >= 0 && static_cast<std::size_t>(item.origin) < doc.feedsRead.size()) {
            const ListedFeed& read = doc.feedsRead[static_cast<std::size_t>(item.origin)];
            if (read.name == item.name && read.url == item.url)
                for (const Line& line : doc.lines)
                    if (line.kind == Line::Kind::Feed && line.firstEntry == item.origin) return line.bytes;
        }
        return item.name + ";" + item.url;
    }
    const ListedPhoto& photo(int i) const { return doc.photos[static_cast<std::size_t>(i)]; }

    void emitFeeds(const std::vector<int>& indexes) {
        for (int i : indexes) out->push_back({feedLine(i), doc.lineEnd});
    }
    void emitPhotos(const std::vector<int>& indexes) {
        for (int i : indexes) out->push_back({photo(i).entry, doc.lineEnd});
    }
    // The new entries that come before every entry read, once.
    void feedsFirst() {
        if (!feedsFirstDone) emitFeeds(feedPlaces.first);
        feedsFirstDone = true;
    }
    void photosFirst() {
        if (!photosFirstDone) emitPhotos(photoPlaces.first);
        photosFirstDone = true;
    }

    // The line of each section after which new entries go when it had none:
    // its header and the comments right below it, up to the first blank line.
    std::pair<int, int> placesForNewEntries() const {
        const std::vector<Line>& lines = doc.lines;
        int lastFeedLine = -1, lastPhotoLine = -1;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            if (lines[n].kind != Line::Kind::FeedHeader && lines[n].kind != Line::Kind::PhotoHeader) continue;
            std::size_t last = n;
            while (last + 1 < lines.size() && lines[last + 1].kind == Line::Kind::Other) {
                std::string kept = lines[last + 1].bytes;
                const bool comment = prepareLine(kept) == false && !io::trimmed(kept, " \t").empty();
                if (!comment) break;
                ++last;
            }
            (lines[n].kind == Line::Kind::FeedHeader ? lastFeedLine : lastPhotoLine) = static_cast<int>(last);
        }
        return {lastFeedLine, lastPhotoLine};
    }

    void write(const Line& line) {
        if (line.kind == Line::Kind::PhotoHeader) {
            out = &photoSection;
            photoHeaderSeen = true;
        } else if (line.kind == Line::Kind::FeedHeader) {
            out = &head;
            feedHeaderSeen = true;
        }
        if (line.kind == Line::Kind::Feed) {
            feedsFirst();
            if (auto it = feedPlaces.atPlace.find(line.firstEntry); it != feedPlaces.atPlace.end())
                out->push_back({feedLine(it->second), line.end});
            if (auto it = feedPlaces.after.find(line.firstEntry); it != feedPlaces.after.end()) emitFeeds(it->second);
        } else if (line.kind == Line::Kind::Photo) {
            photosFirst();
            writePhotoLine(line);
        } else {
            out->push_back({line.bytes, line.end});
        }
    }

    void writePhotoLine(const Line& line) {
        const int firstPlace = line.firstEntry, endPlace = line.firstEntry + line.entryCount;
        // The line as it was when each entry it held is still in its place, unchanged, with nothing new among them.
        bool asItWas = true;
        for (int p = firstPlace; p < endPlace && asItWas; ++p) {
            auto it = photoPlaces.atPlace.find(p);
            asItWas = it != photoPlaces.atPlace.end() && photo(it->second) == doc.photosRead[static_cast<std::size_t>(p)] &&
                      (p + 1 == endPlace || !photoPlaces.after.count(p));
        }
        if (asItWas) {
            out->push_back({line.bytes, line.end});
            if (auto it = photoPlaces.after.find(endPlace - 1); it != photoPlaces.after.end()) emitPhotos(it->second);
            return;
        }
        // One source a line from here on.
        for (int p = firstPlace; p < endPlace; ++p) {
            if (auto it = photoPlaces.atPlace.find(p); it != photoPlaces.atPlace.end())
                out->push_back({photo(it->second).entry, doc.lineEnd});
            if (auto it = photoPlaces.after.find(p); it != photoPlaces.after.end()) emitPhotos(it->second);
        }
    }

    // A section the file did not have, after a blank line.
    void addMissingSections() {
        auto separate = [&](std::vector<Out>& section, const std::vector<Out>& before) {
            if (!before.empty() && !io::trimmed(before.back().bytes, " \t").empty()) section.push_back({"", doc.lineEnd});
        };
        if (!feedHeaderSeen && !doc.feeds.empty()) {
            separate(head, head);
            head.push_back({std::string(kFeedHeader), doc.lineEnd});
            out = &head;
            feedsFirst();
        }
        if (!photoHeaderSeen && !doc.photos.empty()) {
            separate(photoSection, head);
            photoSection.push_back({std::string(kPhotoHeader), doc.lineEnd});
            out = &photoSection;
            photosFirst();
        }
    }

    // The photo section last: for the saver it runs to the end of the file.
    std::string joined() const {
        std::vector<Out> all = head;
        all.insert(all.end(), photoSection.begin(), photoSection.end());
        std::string text = startsWith(doc.original, kByteOrderMark) ? std::string(kByteOrderMark) : std::string();
        for (std::size_t i = 0; i < all.size(); ++i) {
            text += all[i].bytes;
            // Every line keeps a line end but the file's last, when it had none.
            text += all[i].end.empty() && i + 1 < all.size() ? doc.lineEnd : all[i].end;
        }
        return text;
    }
};

std::string FeedListDocument::text() const {
    if (!changed()) return original;
    Writing writing(*this);
    const auto [lastFeedLine, lastPhotoLine] = writing.placesForNewEntries();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        writing.write(lines[n]);
        if (static_cast<int>(n) == lastFeedLine) writing.feedsFirst();
        if (static_cast<int>(n) == lastPhotoLine) writing.photosFirst();
    }
    writing.addMissingSections();
    return writing.joined();
}

namespace {
// What the feed list's lines cannot hold in a name or an entry: `subject`
// starts each message ("A tag"), `semicolon` says what ";" does there.
std::optional<std::string> lineProblem(const std::string& value, const char* missing, const std::string& subject,
                                       const char* semicolon) {
    const std::string text = io::trimmed(value, " \t");
    if (text.empty()) return missing;
    if (hasControl(text)) return subject + " cannot hold a line break or a tab.";
    if (text.find(';') != std::string::npos) return subject + " cannot hold \";\": " + semicolon;
    if (startsWith(text, "//")) return subject + " cannot begin with \"//\": the feed list reads that line as a comment.";
    if (text[0] == '[') return subject + " cannot begin with \"[\": the feed list reads that line as a section's start.";
    return std::nullopt;
}
}  // namespace

std::optional<std::string> feedNameProblem(const std::string& name) {
    return lineProblem(name, "A feed needs a name.", "A feed's name",
                       "the feed list separates the name from the address with it.");
}

std::optional<std::string> feedAddressProblem(const std::string& address) {
    const std::string text = io::trimmed(address, " \t");
    if (text.empty()) return "A feed needs an address.";
    if (hasControl(text)) return "A feed's address cannot hold a line break or a tab.";
    if (io::isWebAddress(text) || (io::startsWithNoCase(text, "file://") && text.size() > 7) || isLocalPath(text))
        return std::nullopt;
    return "\"" + text + "\" is not a feed's address: give an address starting with http:// or https://, "
           "a file:// address, or the full path of a file on this computer.";
}

std::optional<std::string> tagProblem(const std::string& text) {
    return lineProblem(text, "Give a tag or the address of a feed with pictures.", "A tag",
                       "the feed list separates photo sources with it. Add each tag on its own.");
}

std::string folderEntry(const std::string& path) {
    if (path.find(';') == std::string::npos) return path;
    std::string address = "file://";
    // A drive path becomes file:///C:/...
    if (isDrivePath(path)) address += "/";
    for (char c : path) {
        if (c == ';') address += "%3B";
        else if (c == '%') address += "%25";
        else if (c == '\\') address += '/';
        else address += c;
    }
    return address;
}
