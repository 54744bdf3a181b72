// feed_download.h: a feed's document as bytes, from the network through the
// disk cache, or from a local file that the user's own feed list names.
// Private to the content folder; runs on loader threads.
#pragma once

#include "io/web_cache.h"

#include <string>

struct DownloadedDocument {
    bool ok = false;
    std::string bytes;     // the document as it came, for the streaming reader
    std::string error;     // why not
    io::DocumentOrigin origin;
};

// http and https go through the disk cache; a local path or a file:// address
// is read as it is.
DownloadedDocument downloadDocument(const std::string& url, const io::CancelToken* cancel = nullptr);

namespace io { struct HttpLimits; }
// Tests: shorter network limits than the saver's own.
void setDocumentHttpLimits(const io::HttpLimits& limits);
