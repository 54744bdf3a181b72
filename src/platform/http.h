// http.h: a blocking HTTP(S) GET for feeds and pictures, with hard limits.
//
// Only http and https, redirects only to http or https and at most five;
// connect timeout, whole-transfer timeout and a slow-transfer abort; the body is
// capped in the write callback whatever the headers claim. Compressed bodies are
// accepted and the cap counts the decompressed bytes, so a small bomb cannot
// grow past it. Runs on the calling thread.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

struct HttpLimits {
    std::size_t maxBytes = 8u << 20;  // documents; pictures ask for more
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 15;
};

struct HttpResult {
    bool ok = false;
    long status = 0;     // the last HTTP status, 0 when none came
    std::string body;    // empty unless ok
    std::string error;   // why not, one short line: "HTTP 404", "timed out", ...
};

HttpResult httpGet(const std::string& url, const HttpLimits& limits = {});

}  // namespace platform
