// Loading: libcurl through the disk cache for http and https, a plain read
// for the user's local files; libxml2's reader over memory with the network
// and external entities shut off.
#include "content/feed_document.h"

#include "content/windows_1252.h"

#include "platform/http.h"
#include "platform/platform.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <mutex>

namespace {
constexpr std::size_t kMaxDocumentBytes = 8u << 20;

std::mutex limitsMutex;
platform::HttpLimits documentLimits = [] {
    platform::HttpLimits limits;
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

platform::HttpLimits limits() {
    std::lock_guard<std::mutex> lock(limitsMutex);
    return documentLimits;
}

xmlParserInputPtr refuseExternal(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }
void ignoreErrors(void*, const char*, ...) {}

void setUpParser() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExternal);
        registerWindows1252();
    });
    // libxml2 keeps the error handler per thread.
    xmlSetGenericErrorFunc(nullptr, ignoreErrors);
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

void setDocumentHttpLimits(const platform::HttpLimits& value) {
    std::lock_guard<std::mutex> lock(limitsMutex);
    documentLimits = value;
}

LoadedDocument loadDocument(const std::string& url, const platform::CancelToken* cancel) {
    LoadedDocument loaded;
    std::string bytes;
    const bool isWeb = platform::isWebAddress(url);
    if (!isWeb && url.find("://") != std::string::npos && !startsWith(url, "file://")) {
        loaded.error = "address not http or https";
        return loaded;
    }
    if (isWeb) {
        platform::CachedFetch got = platform::fetchThroughCache(url, platform::CacheKind::Document, limits(), cancel);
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

xmlTextReaderPtr openDocumentReader(const std::string& bytes, const char* encoding, bool recover) {
    setUpParser();
    // No NOENT (entities stay references), no DTD loading, no network, no HUGE;
    // recovery changes none of that.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (recover) options |= XML_PARSE_RECOVER;
    // White space before the XML declaration is not XML, but every feed reader skips it.
    std::size_t start = 0;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    return xmlReaderForMemory(bytes.data() + start, static_cast<int>(bytes.size() - start), nullptr, encoding, options);
}
