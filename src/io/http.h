// http.h: an HTTP(S) GET for feeds and pictures, with hard limits.
//
// Only http and https, redirects only to http or https and at most five;
// connect timeout, whole-transfer timeout and a slow-transfer abort; the body is
// capped in the write callback whatever the headers claim. Compressed bodies are
// accepted and the cap counts the decompressed bytes, so a small bomb cannot
// grow past it. Every option is checked: a transfer whose limits cannot be set
// is refused, never run without them.
//
// Runs on the calling thread (a loader thread, never the window's); a
// CancelToken stops it at once. Conditional requests carry the validators of
// a saved copy, and a 304 answer comes back as `notModified`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace io {

class CancelToken;

struct HttpLimits {
    std::size_t maxBytes = 8u << 20;  // documents; pictures ask for more
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 15;
};

struct HttpRequest {
    std::string url;
    HttpLimits limits;
    std::string ifNoneMatch;      // a saved copy's ETag, or empty
    std::string ifModifiedSince;  // a saved copy's Last-Modified, or empty
};

struct HttpResult {
    bool ok = false;
    bool notModified = false;  // ok, and the saved copy named by the validators is current
    bool cancelled = false;
    long status = 0;           // the last HTTP status, 0 when none came
    std::string body;          // empty unless ok
    std::string error;         // why not, one short line: "HTTP 404", "timed out", ...
    std::string etag;          // validators of the answer, for the next request
    std::string lastModified;
};

HttpResult httpGet(const HttpRequest& request, const CancelToken* cancel = nullptr);
HttpResult httpGet(const std::string& url, const HttpLimits& limits = {});

// "tarvo/VERSION": what the saver calls itself to the servers it asks.
const char* userAgent();

namespace testing {
// A PEM file of certificates to trust instead of the system's (a test's own
// loopback TLS server); nullopt puts the system's back.
void setTrustedCertificates(std::optional<std::string> pemFile);
}  // namespace testing

}  // namespace io
