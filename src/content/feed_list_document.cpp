#include "content/feed_list_document.h"

#include "content/feed_list.h"
#include "content/windows_1252.h"
#include "platform/ascii_text.h"
#include "platform/platform.h"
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
    bool bom = startsWith(bytes, kByteOrderMark);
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
            if (firstEnd) doc.lineEnd = line.end;
            firstEnd = false;
        }
        doc.lines.push_back(std::move(line));
    }
    if (bom) doc.lines.front().bytes.erase(0, kByteOrderMark.size());

    // Where each reader of the saver stands: the feed section ends at the
    // next line starting with "["; the photo section would run to the end of
    // the file, but here it ends at the feed section's header, which a file
    // written with the photo section last never has after it.
    enum class In { Nothing, Feeds, Photos, Done } in = In::Nothing;
    bool feedsFound = false, photosFound = false;
    for (Line& line : doc.lines) {
        std::string kept = line.bytes;
        if (!prepareLine(kept)) continue;
        if (!feedsFound && startsWith(kept, kFeedHeader)) {
            line.kind = Line::Kind::FeedHeader;
            feedsFound = true;
            if (photosFound) doc.photoNotLast = true;
            in = In::Feeds;
            continue;
        }
        if (!photosFound && startsWith(kept, kPhotoHeader)) {
            line.kind = Line::Kind::PhotoHeader;
            photosFound = true;
            in = In::Photos;
            continue;
        }
        if (in == In::Feeds) {
            if (startsWith(kept, kFeedHeader)) continue;  // the reader's header again: nothing
            if (kept[0] == '[') {
                in = In::Done;
                continue;
            }
            const std::size_t separator = kept.find(';');
            if (separator == std::string::npos || separator == 0) continue;
            line.kind = Line::Kind::Feed;
            line.firstEntry = static_cast<int>(doc.feedsRead.size());
            const int origin = line.firstEntry;
            doc.feedsRead.push_back({forWindows(kept.substr(0, separator), doc.foreignBytes),
                                     forWindows(trimmed(std::string_view(kept).substr(separator + 1), " \t"), doc.foreignBytes),
                                     origin});
        } else if (in == In::Photos) {
            if (startsWith(kept, kPhotoHeader)) continue;
            line.kind = Line::Kind::Photo;
            line.firstEntry = static_cast<int>(doc.photosRead.size());
            std::size_t start = 0;
            while (start <= kept.size()) {
                std::size_t end = kept.find(';', start);
                if (end == std::string::npos) end = kept.size();
                const std::string entry = trimmed(std::string_view(kept).substr(start, end - start), " \t");
                if (!entry.empty()) {
                    doc.photosRead.push_back({forWindows(entry, doc.foreignBytes), static_cast<int>(doc.photosRead.size())});
                    ++line.entryCount;
                }
                start = end + 1;
            }
            if (line.entryCount == 0) line.kind = Line::Kind::Other;
        }
    }
    doc.feeds = doc.feedsRead;
    doc.photos = doc.photosRead;
    return doc;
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

std::string FeedListDocument::text() const {
    if (!changed()) return original;

    auto feedLine = [&](int i) -> std::string {
        const ListedFeed& item = feeds[static_cast<std::size_t>(i)];
        if (item.origin >= 0 && static_cast<std::size_t>(item.origin) < feedsRead.size()) {
            const ListedFeed& read = feedsRead[static_cast<std::size_t>(item.origin)];
            if (read.name == item.name && read.url == item.url)
                for (const Line& line : lines)
                    if (line.kind == Line::Kind::Feed && line.firstEntry == item.origin) return line.bytes;
        }
        return item.name + ";" + item.url;
    };
    const Placing<ListedFeed> feedPlaces(feeds);
    const Placing<ListedPhoto> photoPlaces(photos);

    // Where new entries go in a section that had none: after its header and
    // the comments right below it, up to the first blank line.
    int lastFeedLine = -1, lastPhotoLine = -1;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].kind != Line::Kind::FeedHeader && lines[n].kind != Line::Kind::PhotoHeader) continue;
        std::size_t last = n;
        while (last + 1 < lines.size() && lines[last + 1].kind == Line::Kind::Other) {
            std::string kept = lines[last + 1].bytes;
            const bool comment = prepareLine(kept) == false && !trimmed(kept, " \t").empty();
            if (!comment) break;
            ++last;
        }
        (lines[n].kind == Line::Kind::FeedHeader ? lastFeedLine : lastPhotoLine) = static_cast<int>(last);
    }

    std::vector<Out> head, photoSection;
    std::vector<Out>* out = &head;
    bool feedHeaderSeen = false, photoHeaderSeen = false, feedsFirstDone = false, photosFirstDone = false;
    auto emitFeeds = [&](const std::vector<int>& indexes) {
        for (int i : indexes) out->push_back({feedLine(i), lineEnd});
    };
    auto emitPhotos = [&](const std::vector<int>& indexes) {
        for (int i : indexes) out->push_back({photos[static_cast<std::size_t>(i)].entry, lineEnd});
    };
    auto feedsFirst = [&] {
        if (!feedsFirstDone) emitFeeds(feedPlaces.first);
        feedsFirstDone = true;
    };
    auto photosFirst = [&] {
        if (!photosFirstDone) emitPhotos(photoPlaces.first);
        photosFirstDone = true;
    };

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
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
            const int firstPlace = line.firstEntry, endPlace = line.firstEntry + line.entryCount;
            // The line as it was when each entry it held is still in its place, unchanged, with nothing new among them.
            bool asItWas = true;
            for (int p = firstPlace; p < endPlace && asItWas; ++p) {
                auto it = photoPlaces.atPlace.find(p);
                asItWas = it != photoPlaces.atPlace.end() &&
                          photos[static_cast<std::size_t>(it->second)] == photosRead[static_cast<std::size_t>(p)] &&
                          (p + 1 == endPlace || !photoPlaces.after.count(p));
            }
            if (asItWas) {
                out->push_back({line.bytes, line.end});
                if (auto it = photoPlaces.after.find(endPlace - 1); it != photoPlaces.after.end()) emitPhotos(it->second);
            } else {
                // One source a line from here on.
                for (int p = firstPlace; p < endPlace; ++p) {
                    if (auto it = photoPlaces.atPlace.find(p); it != photoPlaces.atPlace.end())
                        out->push_back({photos[static_cast<std::size_t>(it->second)].entry, lineEnd});
                    if (auto it = photoPlaces.after.find(p); it != photoPlaces.after.end()) emitPhotos(it->second);
                }
            }
        } else {
            out->push_back({line.bytes, line.end});
        }
        if (static_cast<int>(n) == lastFeedLine) feedsFirst();
        if (static_cast<int>(n) == lastPhotoLine) photosFirst();
    }

    // A section the file did not have.
    auto separate = [&](std::vector<Out>& section, const std::vector<Out>& before) {
        if (!before.empty() && !trimmed(before.back().bytes, " \t").empty()) section.push_back({"", lineEnd});
    };
    if (!feedHeaderSeen && !feeds.empty()) {
        separate(head, head);
        head.push_back({std::string(kFeedHeader), lineEnd});
        out = &head;
        feedsFirst();
    }
    if (!photoHeaderSeen && !photos.empty()) {
        separate(photoSection, head);
        photoSection.push_back({std::string(kPhotoHeader), lineEnd});
        out = &photoSection;
        photosFirst();
    }

    // The photo section last: for the saver it runs to the end of the file.
    std::vector<Out> all = std::move(head);
    all.insert(all.end(), photoSection.begin(), photoSection.end());

    std::string text = startsWith(original, kByteOrderMark) ? std::string(kByteOrderMark) : std::string();
    for (std::size_t i = 0; i < all.size(); ++i) {
        text += all[i].bytes;
        // Every line keeps a line end but the file's last, when it had none.
        text += all[i].end.empty() && i + 1 < all.size() ? lineEnd : all[i].end;
    }
    return text;
}

std::optional<std::string> feedNameProblem(const std::string& name) {
    const std::string text = trimmed(name, " \t");
    if (text.empty()) return "A feed needs a name.";
    if (hasControl(text)) return "A feed's name cannot hold a line break or a tab.";
    if (text.find(';') != std::string::npos)
        return "A feed's name cannot hold \";\": the feed list separates the name from the address with it.";
    if (startsWith(text, "//")) return "A feed's name cannot begin with \"//\": the feed list reads that line as a comment.";
    if (text[0] == '[') return "A feed's name cannot begin with \"[\": the feed list reads that line as a section's start.";
    return std::nullopt;
}

std::optional<std::string> feedAddressProblem(const std::string& address) {
    const std::string text = trimmed(address, " \t");
    if (text.empty()) return "A feed needs an address.";
    if (hasControl(text)) return "A feed's address cannot hold a line break or a tab.";
    if (platform::isWebAddress(text) || (startsWithNoCase(text, "file://") && text.size() > 7) || isLocalPath(text))
        return std::nullopt;
    return "\"" + text + "\" is not a feed's address: give an address starting with http:// or https://, "
           "a file:// address, or the full path of a file on this computer.";
}

std::optional<std::string> tagProblem(const std::string& text) {
    const std::string entry = trimmed(text, " \t");
    if (entry.empty()) return "Give a tag or the address of a feed with pictures.";
    if (hasControl(entry)) return "A tag cannot hold a line break or a tab.";
    if (entry.find(';') != std::string::npos)
        return "A tag cannot hold \";\": the feed list separates photo sources with it. Add each tag on its own.";
    if (startsWith(entry, "//")) return "A tag cannot begin with \"//\": the feed list reads that line as a comment.";
    if (entry[0] == '[') return "A tag cannot begin with \"[\": the feed list reads that line as a section's start.";
    return std::nullopt;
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
