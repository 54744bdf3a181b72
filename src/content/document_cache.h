// document_cache.h: feed documents by URL, parsed, kept for 900 seconds.
// Private to the content folder.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>

using XmlDocument = std::shared_ptr<xmlDoc>;

// The document of `url`: from the cache when it was loaded at most 900
// seconds ago, otherwise downloaded (or read, for a local path or file://
// address, which only the user's own feed list can name) and parsed. Nothing
// on failure, with the reason in `error`.
XmlDocument acquireDocument(const std::string& url, std::string& error, bool& fromCache);
// Seconds on the saver's clock, as the cache counts them.
std::int32_t cacheSeconds();
void clearDocuments();

namespace platform { struct HttpLimits; }
// Tests: shorter network limits than the saver's own.
void setDocumentHttpLimits(const platform::HttpLimits& limits);
