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
#include "platform/web_cache.h"

#include "platform/cancel_token.h"
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

namespace platform {
namespace {
namespace fs = std::filesystem;

// Fetches web addresses through saved copies: fetchThroughCache looks for an entry, answers from
// it while it may serve, and otherwise asks the network and saves the result. Reading checks the
// whole entry before handing it on, and writing puts a finished file in place by rename, so the
// disk needs no lock between threads or processes. Documents that cannot be written go to a map in
// memory, guarded by memoryMutex; pictures have no such fallback, but a byte budget that is
// enforced after each one saved.
struct Entry {
    std::string url, etag, lastModified, body;
    std::int64_t fetched = 0;
};

std::atomic<std::uint64_t> pictureBudget{kPictureCacheBytes};
std::mutex memoryMutex;
std::map<std::string, Entry> memoryDocuments;  // only when the disk cache cannot be written

// Gives both the file names and the body checksums, so a change to either constant turns every
// entry already on disk into a miss. The unsigned char keeps bytes above 127 from being
// sign-extended; the product wraps at 64 bits by design.
std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t value) {
    // Sixteen digits and the terminator. The zero padding keeps the length fixed, as readEntry
    // compares checksums as text: 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string folderOf(CacheKind kind) { return cacheDir() + (kind == CacheKind::Document ? "/documents" : "/pictures"); }
// Two addresses with one hash share a file; readEntry compares the stored address, so the other
// one reads as a miss and its save replaces the file.
std::string pathOf(CacheKind kind, const std::string& url) { return folderOf(kind) + "/" + hex(fnv1a(url)); }

// One header line's value; no line breaks survive into the header.
std::string oneLine(const std::string& value) {
    std::string out = value;
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return out;
}

std::optional<Entry> readEntry(const std::string& path, const std::string& url, std::size_t maxBody) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string line;
    if (!std::getline(file, line) || line != "tarvo-cache 1") return std::nullopt;
    Entry entry;
    std::size_t length = 0;
    std::string checksum;
    bool haveLength = false, haveFetched = false;
    for (int lines = 0; std::getline(file, line); ++lines) {
        if (line.empty()) break;
        // Counted from 0 after the signature line, so 17 header lines pass and an eighteenth that
        // is not empty rejects the file. Unknown keys are skipped.
        if (lines > 16) return std::nullopt;
        // Only the first space separates, so a value such as a date may contain more; a line
        // without one is a key with an empty value.
        std::size_t space = line.find(' ');
        std::string key = line.substr(0, space);
        std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        // stoll and stoull throw on text without a number or out of range; that too means no
        // entry.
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
    // The stream has failed here if the header ended without its empty line. The length is held to
    // maxBody before the resize, so a damaged number cannot demand a huge allocation.
    if (!file || entry.url != url || !haveLength || !haveFetched || length > maxBody) return std::nullopt;
    entry.body.resize(length);
    file.read(entry.body.data(), static_cast<std::streamsize>(length));
    // A short read means a truncated body, and anything left after it means the length does not
    // describe this file.
    if (static_cast<std::size_t>(file.gcount()) != length || file.peek() != std::char_traits<char>::eof()) return std::nullopt;
    if (hex(fnv1a(entry.body)) != checksum) return std::nullopt;
    return entry;
}

bool makeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // create_directories also returns false for a folder that already exists, so the error code
    // decides, not the result.
    if (error) return false;
    ::chmod(cacheDir().c_str(), 0700);
    return fs::is_directory(folder, error);
}

// Temporary file in the entry's folder, then rename over the entry.
bool writeEntry(const std::string& path, const Entry& entry) {
    std::string folder = path.substr(0, path.rfind('/'));
    if (!makeFolder(folder)) return false;
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates threads, so two saves of one
    // address never share a temporary file. trimPictures knows leftovers by the .tmp ending.
    std::string temporary = path + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    std::string header = "tarvo-cache 1\nurl " + oneLine(entry.url) + "\netag " + oneLine(entry.etag) +
                         "\nlast-modified " + oneLine(entry.lastModified) + "\nfetched " +
                         std::to_string(entry.fetched) + "\nlength " + std::to_string(entry.body.size()) +
                         "\nchecksum " + hex(fnv1a(entry.body)) + "\n\n";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    auto writeAll = [fd](const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // write may take fewer bytes than offered, so the loop goes on from where it stopped.
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    };
    bool ok = writeAll(header) && writeAll(entry.body);
    // Closes even after a failed write, and counts an error that only close reports as a failure,
    // before the rename can replace a good entry.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

// Pictures over the budget go, least recently used first; temporary files
// that a crashed process left behind go too.
void trimPictures() {
    std::error_code error;
    struct File {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<File> files;
    std::uint64_t total = 0;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& item : fs::directory_iterator(folderOf(CacheKind::Picture), error)) {
        std::error_code e;
        if (!item.is_regular_file(e)) continue;
        auto used = item.last_write_time(e);
        auto size = item.file_size(e);
        if (e) continue;
        if (item.path().extension() == ".tmp") {
            // A younger one may still be being written by another process. Temporary files do not
            // count towards the total.
            if (now - used > std::chrono::minutes(10)) fs::remove(item.path(), e);
            continue;
        }
        files.push_back({item.path(), used, size});
        total += size;
    }
    if (total <= pictureBudget) return;
    // The time used is the modification time, which fetchThroughCache renews whenever it serves a
    // saved picture.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
    for (const File& f : files) {
        if (total <= pictureBudget) break;
        std::error_code e;
        // Only what was really removed is subtracted. With a budget of 100 and files of 50, 40 and
        // 30, oldest first, the total of 120 falls to 70 and the loop stops.
        if (fs::remove(f.path, e)) total -= f.size;
    }
}

std::optional<Entry> savedEntry(CacheKind kind, const std::string& url, std::size_t maxBody) {
    if (auto entry = readEntry(pathOf(kind, url), url, maxBody)) return entry;
    if (kind != CacheKind::Document) return std::nullopt;
    std::lock_guard<std::mutex> lock(memoryMutex);
    auto found = memoryDocuments.find(url);
    if (found == memoryDocuments.end()) return std::nullopt;
    // A copy, since the caller moves the body out after the lock is gone and the map must keep its
    // own.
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
    result.origin = origin;
    result.savedAt = entry.fetched;
    return result;
}
}  // namespace

CachedFetch fetchThroughCache(const std::string& url, CacheKind kind, const HttpLimits& limits, const CancelToken* cancel) {
    const std::int64_t now = wallClockSeconds();
    std::optional<Entry> saved = savedEntry(kind, url, limits.maxBytes);
    // A saved picture serves at any age and is not checked with the server again.
    if (saved && kind == CacheKind::Picture) {
        // Mark it used, so the budget drops the pictures not shown for longest.
        ::utimensat(AT_FDCWD, pathOf(kind, url).c_str(), nullptr, 0);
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
    // Comes before the stale fallback, so a cancelled fetch returns no saved copy.
    if (got.cancelled) {
        result.cancelled = true;
        result.error = got.error;
        return result;
    }
    if (got.ok && got.notModified && saved) {
        saved->fetched = now;
        // Saved before fromSaved moves the body out; the new time makes the confirmed copy fresh
        // again.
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
    // A copy dated in the future fails the freshness test above but passes here, its age being
    // negative. The result is ok and carries the network's error beside it.
    if (saved && kind == CacheKind::Document && now - saved->fetched <= kStaleSeconds) {
        result = fromSaved(std::move(*saved), Origin::SavedStale);
        result.networkError = got.error;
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
// Takes effect at the next picture saved. Zero restores the default, so a test that wants every
// picture dropped passes 1.
void setPictureCacheBudget(std::uint64_t bytes) { pictureBudget = bytes ? bytes : kPictureCacheBytes; }
void clearMemoryCache() {
    std::lock_guard<std::mutex> lock(memoryMutex);
    memoryDocuments.clear();
}
}  // namespace testing

}  // namespace platform
