// The disk cache: one file an entry, named by a hash of its address, in
// documents/ or pictures/. An entry is a short text header and the body:
//
//   tarvo-cache 1
//   url <address>
//   etag <value>
//   last-modified <value>
//   fetched <seconds since 1970>
//   length <body bytes>
//   checksum <FNV-1a 64 of the body, hex>
//   <empty line>
//   <body>
//
// The address, the length and the checksum must all match, so a foreign,
// truncated or damaged file reads as no entry.
#include "io/web_cache.h"

#include "io/cancel_token.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace io {
namespace {
struct Entry {
    std::string url, etag, lastModified, body;
    std::int64_t fetched = 0;
};

std::atomic<std::uint64_t> pictureBudget{kPictureCacheBytes};
std::mutex memoryMutex;
std::map<std::string, Entry> memoryDocuments;  // only when the disk cache cannot be written

std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string folderOf(CacheKind kind) {
    return platform::cacheDir() + (kind == CacheKind::Document ? "/documents" : "/pictures");
}
std::string pathOf(CacheKind kind, const std::string& url) { return folderOf(kind) + "/" + hex(fnv1a(url)); }

// One header line's value; no line breaks survive into the header.
std::string oneLine(const std::string& value) {
    std::string out = value;
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return out;
}

// Enough for the header lines of any entry this cache writes.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

std::optional<Entry> readEntry(const std::string& path, const std::string& url, std::size_t maxBody) {
    std::optional<std::string> file = platform::readFile(path, maxBody + kMaxHeaderBytes);
    if (!file) return std::nullopt;
    std::size_t at = 0;
    // The next line without its line feed; false at the end of the file.
    auto nextLine = [&](std::string& line) {
        std::size_t end = file->find('\n', at);
        if (end == std::string::npos) return false;
        line.assign(*file, at, end - at);
        at = end + 1;
        return true;
    };
    std::string line;
    if (!nextLine(line) || line != "tarvo-cache 1") return std::nullopt;
    Entry entry;
    std::size_t length = 0;
    std::string checksum;
    bool haveLength = false, haveFetched = false, headerEnded = false;
    for (int lines = 0; nextLine(line); ++lines) {
        if (line.empty()) {
            headerEnded = true;
            break;
        }
        if (lines > 16) return std::nullopt;
        std::size_t space = line.find(' ');
        std::string key = line.substr(0, space);
        std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        try {
            if (key == "url") entry.url = value;
            else if (key == "etag") entry.etag = value;
            else if (key == "last-modified") entry.lastModified = value;
            else if (key == "fetched") entry.fetched = std::stoll(value), haveFetched = true;
            else if (key == "length") length = std::stoull(value), haveLength = true;
            else if (key == "checksum") checksum = value;
        } catch (...) {
            return std::nullopt;
        }
    }
    if (!headerEnded || entry.url != url || !haveLength || !haveFetched || length > maxBody) return std::nullopt;
    if (file->size() - at != length) return std::nullopt;
    file->erase(0, at);  // the body alone, without a second copy of it
    entry.body = std::move(*file);
    if (hex(fnv1a(entry.body)) != checksum) return std::nullopt;
    return entry;
}

bool writeEntry(const std::string& path, const Entry& entry) {
    if (!platform::makeDirectories(path.substr(0, path.rfind('/')))) return false;
    const std::string header = "tarvo-cache 1\nurl " + oneLine(entry.url) + "\netag " + oneLine(entry.etag) +
                               "\nlast-modified " + oneLine(entry.lastModified) + "\nfetched " +
                               std::to_string(entry.fetched) + "\nlength " + std::to_string(entry.body.size()) +
                               "\nchecksum " + hex(fnv1a(entry.body)) + "\n\n";
    // A copy that can be fetched again needs no flush to the disk.
    return platform::replaceFile(path, {header, entry.body}, false);
}

// Pictures over the budget go, least recently used first; temporary files
// that a crashed process left behind go too.
void trimPictures() {
    struct File {
        std::string path;
        std::int64_t used;
        std::uint64_t size;
    };
    std::vector<File> files;
    std::uint64_t total = 0;
    const std::string folder = folderOf(CacheKind::Picture);
    const std::int64_t tenMinutesAgo = (platform::wallClockSeconds() - 600) * 1000000000;
    for (const platform::FolderEntry& item : platform::listFolderEntries(folder)) {
        if (!item.status.regular) continue;
        const std::string path = folder + "/" + item.name;
        if (item.name.size() > 4 && item.name.compare(item.name.size() - 4, 4, ".tmp") == 0) {
            if (item.status.modifiedNs < tenMinutesAgo) platform::removeFile(path);
            continue;
        }
        files.push_back({path, item.status.modifiedNs, item.status.size});
        total += item.status.size;
    }
    if (total <= pictureBudget) return;
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
    for (const File& f : files) {
        if (total <= pictureBudget) break;
        if (platform::removeFile(f.path)) total -= f.size;
    }
}

std::optional<Entry> savedEntry(CacheKind kind, const std::string& url, std::size_t maxBody) {
    if (auto entry = readEntry(pathOf(kind, url), url, maxBody)) return entry;
    if (kind != CacheKind::Document) return std::nullopt;
    std::lock_guard<std::mutex> lock(memoryMutex);
    auto found = memoryDocuments.find(url);
    if (found == memoryDocuments.end()) return std::nullopt;
    return found->second;
}

void save(CacheKind kind, const Entry& entry) {
    if (writeEntry(pathOf(kind, entry.url), entry)) {
        if (kind == CacheKind::Picture) trimPictures();
        return;
    }
    if (kind != CacheKind::Document) return;
    std::lock_guard<std::mutex> lock(memoryMutex);
    memoryDocuments[entry.url] = entry;
}

CachedFetch fromSaved(Entry&& entry, Origin origin) {
    CachedFetch result;
    result.ok = true;
    result.bytes = std::move(entry.body);
    result.origin.kind = origin;
    result.origin.savedAt = entry.fetched;
    return result;
}
}  // namespace

CachedFetch fetchThroughCache(const std::string& url, CacheKind kind, const HttpLimits& limits, const CancelToken* cancel) {
    const std::int64_t now = platform::wallClockSeconds();
    std::optional<Entry> saved = savedEntry(kind, url, limits.maxBytes);
    if (saved && kind == CacheKind::Picture) {
        // Mark it used, so the budget drops the pictures not shown for longest.
        platform::markUsed(pathOf(kind, url));
        return fromSaved(std::move(*saved), Origin::SavedFresh);
    }
    // A copy from the future (a clock set back) is not fresh.
    if (saved && now >= saved->fetched && now - saved->fetched <= kFreshSeconds)
        return fromSaved(std::move(*saved), Origin::SavedFresh);

    HttpRequest request;
    request.url = url;
    request.limits = limits;
    if (saved) {
        request.ifNoneMatch = saved->etag;
        request.ifModifiedSince = saved->lastModified;
    }
    HttpResult got = httpGet(request, cancel);
    CachedFetch result;
    if (got.cancelled) {
        result.cancelled = true;
        result.error = got.error;
        return result;
    }
    if (got.ok && got.notModified && saved) {
        saved->fetched = now;
        save(kind, *saved);
        return fromSaved(std::move(*saved), Origin::Network);
    }
    if (got.ok) {
        Entry entry{url, got.etag, got.lastModified, std::move(got.body), now};
        save(kind, entry);
        result.ok = true;
        result.bytes = std::move(entry.body);
        return result;
    }
    if (saved && kind == CacheKind::Document && now - saved->fetched <= kStaleSeconds) {
        result = fromSaved(std::move(*saved), Origin::SavedStale);
        result.origin.networkError = got.error;
        return result;
    }
    result.error = got.error;
    return result;
}

namespace testing {
std::optional<std::string> readCacheEntry(const std::string& path, const std::string& url) {
    auto entry = readEntry(path, url, 8u << 20);
    if (!entry) return std::nullopt;
    return std::move(entry->body);
}
void setPictureCacheBudget(std::uint64_t bytes) { pictureBudget = bytes ? bytes : kPictureCacheBytes; }
void clearMemoryCache() {
    std::lock_guard<std::mutex> lock(memoryMutex);
    memoryDocuments.clear();
}
}  // namespace testing

}  // namespace io
