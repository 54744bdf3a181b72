// feed_document.h: a feed's document, from the network through the disk
// cache, or from a local file that the user's own feed list names, parsed
// by libxml2. Private to the content folder; runs on loader threads.
#pragma once

#include "io/web_cache.h"

#include <libxml/xmlreader.h>

#include <memory>
#include <string>

struct LoadedDocument {
    bool ok = false;
    std::string bytes;     // the document as it came, for the streaming reader
    std::string error;     // why not
    io::DocumentOrigin origin;
};

// http and https go through the disk cache; a local path or a file:// address
// is read as it is.
LoadedDocument loadDocument(const std::string& url, const io::CancelToken* cancel = nullptr);

// libxml2's streaming reader over the bytes (white space before the XML
// declaration skipped), with the parser's safety options: no network, no
// entity expanded into text, no DTD loaded, nothing outside the document ever
// read. `encoding` overrides the declared one; `recover` reads on past errors.
// Freed by xmlFreeTextReader.
xmlTextReaderPtr openDocumentReader(const std::string& bytes, const char* encoding = nullptr, bool recover = false);

namespace io { struct HttpLimits; }
// Tests: shorter network limits than the saver's own.
void setDocumentHttpLimits(const io::HttpLimits& limits);
