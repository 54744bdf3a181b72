#include "content/photo_sources.h"

#include "content/feed_list.h"
#include "io/ascii_text.h"
#include "io/web_address.h"
#include "platform/files.h"
#include "text/utf8.h"

#include <algorithm>
#include <cctype>

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes an escape only when two hex digits follow the "%": "%20" gives 2 * 16 + 0 = 32, a space,
// while "100%" and "%zz" stay as written.
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool isDrivePath(const std::string& text) {
    return text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
           (text[2] == '/' || text[2] == '\\');
}

// file:///home/me/Pictures, file://localhost/..., file:///C:/Users/me/Pictures;
// another host's file is nobody's folder here.
bool fileAddressPath(const std::string& address, std::string& path) {
    std::string rest = address.substr(7);
    // Erases 9 of the 10 characters matched, so the slash stays and the path begins with "/" as in
    // the form without a host.
    if (io::startsWithNoCase(rest, "localhost/")) rest.erase(0, 9);
    if (rest.empty() || rest[0] != '/') return false;
    path = percentDecoded(rest);
    // "/C:/Users" becomes "C:/Users"; "/home/me" has no drive after its slash and keeps it.
    if (path.size() >= 3 && path[0] == '/' && isDrivePath(path.substr(1))) path.erase(0, 1);
    return true;
}

}  // namespace

PhotoSourceEntry photoSourceOf(const std::string& entry) {
    // The result for a tag, with blanks around it kept; only the tests below work on trimmed text.
    PhotoSourceEntry source{PhotoSourceKind::Tag, entry, entry};
    const std::string text = io::trimmed(entry, " \t");
    std::string path;
    if (io::isWebAddress(text)) {
        source.kind = PhotoSourceKind::Feed;
        source.location = text;
    } else if (io::startsWithNoCase(text, "file://")) {
        if (!fileAddressPath(text, path)) return source;
        source.kind = PhotoSourceKind::Folder;
        source.location = platform::expandUserPath(path);
    } else if (text[0] == '/' || text == "~" || text.rfind("~/", 0) == 0 || text.rfind("~\\", 0) == 0 ||
               isDrivePath(text) || text.rfind("\\\\", 0) == 0 || text[0] == '%') {
        source.kind = PhotoSourceKind::Folder;
        source.location = platform::expandUserPath(text);
    }
    return source;
}

std::vector<PhotoSourceEntry> readPhotoSources() {
    std::vector<PhotoSourceEntry> sources;
    for (const std::string& entry : readPopularTags()) {
        if (io::trimmed(entry, " \t").empty()) continue;
        PhotoSourceEntry source = photoSourceOf(entry);
        // One entry twice is one source, as a tag written twice always was.
        const bool seen = std::any_of(sources.begin(), sources.end(), [&](const PhotoSourceEntry& s) {
            return s.kind == source.kind && s.location == source.location;
        });
        if (!seen) sources.push_back(std::move(source));
    }
    return sources;
}

std::string folderTitle(const std::string& path) {
    std::string name = path;
    while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
    const std::size_t slash = name.find_last_of("/\\");
    // A path that is only a root, such as "/", has nothing after its slash and is its own title.
    if (slash != std::string::npos && slash + 1 < name.size()) name = name.substr(slash + 1);
    return validUtf8(name);
}

std::string groupedCount(unsigned long long count) {
    std::string digits = std::to_string(count), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes before a digit when a multiple of three digits remain: in "1234" that is at
        // i = 1, giving "1 234".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}
