// Downloading: libcurl through the disk cache for http and https, a plain
// read for the user's local files.
#include "content/feed_download.h"

#include "io/http.h"
#include "io/web_address.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <mutex>

namespace {
constexpr std::size_t kMaxDocumentBytes = 8u << 20;

std::mutex limitsMutex;
io::HttpLimits documentLimits = [] {
    io::HttpLimits limits;
    limits.maxBytes = kMaxDocumentBytes;
    // TARVO_FEED_TIMEOUT_MS: a shorter wait for a feed that never answers
    // (the settings windows' Check in the tests); never a longer one.
    if (const char* given = std::getenv("TARVO_FEED_TIMEOUT_MS")) {
        const long ms = std::strtol(given, nullptr, 10);
        if (ms > 0 && ms < limits.totalTimeoutMs) {
            limits.totalTimeoutMs = ms;
            limits.connectTimeoutMs = std::min(limits.connectTimeoutMs, ms);
            limits.lowSpeedSeconds = std::min(limits.lowSpeedSeconds, std::max(1L, ms / 1000));
        }
    }
    return limits;
}();

io::HttpLimits limits() {
    std::lock_guard<std::mutex> lock(limitsMutex);
    return documentLimits;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A local path or a file:// address: only what the user wrote in the feed list.
bool readLocal(const std::string& url, std::string& bytes, std::string& error) {
    std::string path = startsWith(url, "file://") ? url.substr(7) : url;
    // file:///C:/feeds/news.xml names C:/feeds/news.xml.
    if (path.size() >= 3 && path[0] == '/' && std::isalpha(static_cast<unsigned char>(path[1])) && path[2] == ':') path.erase(0, 1);
    bool cut = false;
    std::optional<std::string> read = platform::readFile(path, kMaxDocumentBytes, &cut);
    if (!read) {
        error = "cannot read " + path;
        return false;
    }
    if (cut) {
        error = "file larger than 8 MiB";
        return false;
    }
    bytes = std::move(*read);
    return true;
}
}  // namespace

void setDocumentHttpLimits(const io::HttpLimits& value) {
    std::lock_guard<std::mutex> lock(limitsMutex);
    documentLimits = value;
}

DownloadedDocument downloadDocument(const std::string& url, const io::CancelToken* cancel) {
    DownloadedDocument loaded;
    std::string bytes;
    const bool isWeb = io::isWebAddress(url);
    if (!isWeb && url.find("://") != std::string::npos && !startsWith(url, "file://")) {
        loaded.error = "address not http or https";
        return loaded;
    }
    if (isWeb) {
        io::CachedFetch got = io::fetchThroughCache(url, io::CacheKind::Document, limits(), cancel);
        if (!got.ok) {
            loaded.error = got.error;
            return loaded;
        }
        bytes = std::move(got.bytes);
        loaded.origin = got.origin;
    } else if (url.empty() || !readLocal(url, bytes, loaded.error)) {
        if (url.empty()) loaded.error = "no address";
        return loaded;
    }
    if (bytes.empty()) {
        loaded.error = "empty document";
        return loaded;
    }
    loaded.ok = true;
    loaded.bytes = std::move(bytes);
    return loaded;
}
