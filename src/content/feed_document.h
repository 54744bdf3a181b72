// feed_document.h: a feed's document, from the network through the disk
// cache, or from a local file that the user's own feed list names, parsed
// by libxml2. Private to the content folder; runs on loader threads.
#pragma once

#include "web_cache.h"

#include <libxml/tree.h>

#include <memory>
#include <string>

using XmlDocument = std::shared_ptr<xmlDoc>;

struct LoadedDocument {
    XmlDocument document;  // null on failure
    std::string error;     // why not
    platform::Origin origin = platform::Origin::Network;
    std::int64_t savedAt = 0;
    std::string networkError;
};

// http and https go through the disk cache; a local path or a file:// address
// is read as it is. Documents are hostile: no entity is expanded into text,
// nothing outside the document is ever read.
LoadedDocument loadDocument(const std::string& url, const platform::CancelToken* cancel = nullptr);

namespace platform { struct HttpLimits; }
// Tests: shorter network limits than the saver's own.
void setDocumentHttpLimits(const platform::HttpLimits& limits);
