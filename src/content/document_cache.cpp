// Loading: libcurl for http and https, a plain read for the user's local
// files, libxml2 parsing from memory with the network and external entities
// shut off. Documents are hostile: no entity is expanded into text, nothing
// outside the document is ever read.
#include "document_cache.h"

#include "http.h"
#include "platform.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <fstream>
#include <map>
#include <mutex>

namespace {
struct CacheEntry {
    std::int32_t loadedAt = 0;
    XmlDocument document;
};
std::map<std::string, CacheEntry> DocumentCache;

constexpr std::size_t kMaxDocumentBytes = 8u << 20;
platform::HttpLimits documentLimits = [] {
    platform::HttpLimits limits;
    limits.maxBytes = kMaxDocumentBytes;
    return limits;
}();

xmlParserInputPtr refuseExternal(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }
void ignoreErrors(void*, const char*, ...) {}

void setUpParser() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(refuseExternal);
        xmlSetGenericErrorFunc(nullptr, ignoreErrors);
    });
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A local path or a file:// address: only what the user wrote in the feed list.
bool readLocal(const std::string& url, std::string& bytes, std::string& error) {
    std::string path = startsWith(url, "file://") ? url.substr(7) : url;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    bytes.assign(kMaxDocumentBytes + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > kMaxDocumentBytes) {
        error = "file larger than 8 MiB";
        return false;
    }
    return true;
}
}  // namespace

std::int32_t cacheSeconds() {
    // The tick count in single precision, as the cache has always counted it.
    return static_cast<std::int32_t>(static_cast<float>(platform::tickCount()) * 0.001f);
}

void clearDocuments() { DocumentCache.clear(); }
void setDocumentHttpLimits(const platform::HttpLimits& limits) { documentLimits = limits; }

XmlDocument acquireDocument(const std::string& url, std::string& error, bool& fromCache) {
    setUpParser();
    const std::int32_t now = cacheSeconds();
    fromCache = false;
    if (auto found = DocumentCache.find(url); found != DocumentCache.end() && now - found->second.loadedAt <= 900) {
        fromCache = true;
        return found->second.document;
    }
    std::string bytes;
    bool isWeb = url.find("://") != std::string::npos && !startsWith(url, "file://");
    if (isWeb) {
        platform::HttpResult got = platform::httpGet(url, documentLimits);
        if (!got.ok) {
            error = got.error;
            return nullptr;
        }
        bytes = std::move(got.body);
    } else if (url.empty() || !readLocal(url, bytes, error)) {
        if (url.empty()) error = "no address";
        return nullptr;
    }
    if (bytes.empty()) {
        error = "empty document";
        return nullptr;
    }
    // No NOENT (entities stay references), no DTD loading, no network, no HUGE.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr parsed = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
    if (!parsed) {
        error = "not XML";
        return nullptr;
    }
    XmlDocument document(parsed, xmlFreeDoc);
    DocumentCache[url] = CacheEntry{now, document};
    return document;
}
