// The HTTP client on libcurl's easy interface.
#include "http.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {
namespace {
// Runs one GET on a fresh curl handle. httpGet sets the limits and curl passes each piece of the
// body to collect, with a Sink on httpGet's stack carrying the buffer and cap in and the overflow
// flag out. Afterwards the flag, curl's code and the HTTP status are judged in that order, and
// only a 2xx answer hands its body to the caller.
struct Sink {
    std::string* body;
    std::size_t cap;
    bool overflow = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::size_t bytes = size * count;
    // A body of exactly `cap` bytes still fits; a piece that would cross it is dropped whole.
    if (sink->body->size() + bytes > sink->cap) {
        sink->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

std::string describe(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return "timed out";
    case CURLE_COULDNT_RESOLVE_HOST: return "host not found";
    case CURLE_COULDNT_CONNECT: return "connection refused";
    case CURLE_TOO_MANY_REDIRECTS: return "too many redirects";
    case CURLE_UNSUPPORTED_PROTOCOL: return "address not http or https";
    case CURLE_URL_MALFORMAT: return "malformed address";
    default: return curl_easy_strerror(code);
    }
}
}  // namespace

HttpResult httpGet(const std::string& url, const HttpLimits& limits) {
    static std::once_flag globalInit;
    // Global setup must come before the first handle; simultaneous first calls wait here until one
    // has done it.
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "no HTTP client";
        return result;
    }
    std::string body;
    Sink sink{&body, limits.maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tarvo screen saver/0.1 (+libcurl)");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    CURLcode code = curl_easy_perform(curl);
    // Must precede the cleanup, which frees the handle. A transfer that broke off after its
    // headers still reports their status.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    // Tested first, since curl reports collect's refusal only as a write error. With the default
    // cap of 8u << 20 bytes the message says 8192 KiB.
    if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "response larger than " + std::to_string(limits.maxBytes >> 10) + " KiB";
    } else if (code != CURLE_OK) {
        result.error = describe(code);
    } else if (result.status < 200 || result.status >= 300) {
        // To curl a 404 is a completed transfer, so the status needs its own test.
        result.error = "HTTP " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(body);
    }
    return result;
}

}  // namespace platform
