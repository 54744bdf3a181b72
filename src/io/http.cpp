// The HTTP client on libcurl. Each transfer runs on its own multi handle so
// that its wait can be woken by a CancelToken (curl_multi_wakeup); otherwise
// it is the blocking easy transfer.
#include "io/http.h"

#include "io/ascii_text.h"

#include "io/cancel_token.h"
#include "io/web_address.h"

#include <curl/curl.h>

#include <mutex>

#ifndef TARVO_VERSION
#define TARVO_VERSION "0"
#endif

namespace io {
namespace {
struct Sink {
    std::string* body;
    std::size_t cap;
    bool overflow = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->cap) {
        sink->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

struct Validators {
    std::string etag, lastModified;
    std::string location;  // where a redirect pointed
};

std::string headerValue(const std::string& line, std::size_t nameLength) {
    return nameLength >= line.size() ? std::string() : trimmed(std::string_view(line).substr(nameLength));
}

// Keeps the validators of the last response (a redirect's own are dropped).
std::size_t header(char* data, std::size_t size, std::size_t count, void* user) {
    auto* v = static_cast<Validators*>(user);
    std::string line(data, size * count);
    if (startsWithNoCase(line, "http/")) *v = Validators{};
    else if (startsWithNoCase(line, "etag:")) v->etag = headerValue(line, 5);
    else if (startsWithNoCase(line, "last-modified:")) v->lastModified = headerValue(line, 14);
    else if (startsWithNoCase(line, "location:")) v->location = headerValue(line, 9);
    return size * count;
}

// "file:///etc/passwd" or "ftp://…", not a relative or http(s) location.
bool namesAnotherScheme(const std::string& location) {
    std::size_t colon = location.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = location[i];
        bool schemeCharacter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!schemeCharacter) return false;
    }
    return !isWebAddress(location);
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

std::mutex trustMutex;
std::optional<std::string> trustedCertificates;

void wakeMulti(void* multi) { curl_multi_wakeup(static_cast<CURLM*>(multi)); }

// Runs the transfer; CURLE_ABORTED_BY_CALLBACK when the token was cancelled.
CURLcode perform(CURL* curl, const CancelToken* cancel) {
    CURLM* multi = curl_multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    CURLcode code = CURLE_OK;
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        curl_multi_cleanup(multi);
        return CURLE_OUT_OF_MEMORY;
    }
    bool attached = !cancel || cancel->attach(wakeMulti, multi);
    bool aborted = !attached;
    int running = 1;
    while (!aborted) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (!running) break;
        if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        aborted = cancel && cancel->cancelled();
    }
    if (cancel && attached) cancel->detach(multi);
    if (aborted) {
        code = CURLE_ABORTED_BY_CALLBACK;
    } else if (code == CURLE_OK) {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE) code = message->data.result;
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return code;
}
}  // namespace

const char* userAgent() { return "tarvo/" TARVO_VERSION " (OpenGL screen saver)"; }

namespace testing {
void setTrustedCertificates(std::optional<std::string> pemFile) {
    std::lock_guard<std::mutex> lock(trustMutex);
    trustedCertificates = std::move(pemFile);
}
}  // namespace testing

HttpResult httpGet(const std::string& url, const HttpLimits& limits) {
    HttpRequest request;
    request.url = url;
    request.limits = limits;
    return httpGet(request);
}

namespace {
// The validators of a conditional request.
curl_slist* conditionalHeaders(const HttpRequest& request) {
    curl_slist* headers = nullptr;
    if (!request.ifNoneMatch.empty()) headers = curl_slist_append(headers, ("If-None-Match: " + request.ifNoneMatch).c_str());
    if (!request.ifModifiedSince.empty())
        headers = curl_slist_append(headers, ("If-Modified-Since: " + request.ifModifiedSince).c_str());
    return headers;
}

// Every limit and hook of a transfer; false when any did not take (a
// transfer without its limits is not run). `url` and `headers` must outlive it.
bool setOptions(CURL* curl, const std::string& url, const HttpLimits& limits, Sink& sink, Validators& validators,
                curl_slist* headers) {
    bool set = true;
    auto option = [&](CURLoption what, auto value) { set = set && curl_easy_setopt(curl, what, value) == CURLE_OK; };
    option(CURLOPT_URL, url.c_str());
    option(CURLOPT_PROTOCOLS_STR, "http,https");
    option(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    option(CURLOPT_FOLLOWLOCATION, 1L);
    option(CURLOPT_MAXREDIRS, 5L);
    option(CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    option(CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    option(CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    option(CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    option(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    option(CURLOPT_ACCEPT_ENCODING, "");  // whatever this libcurl can decode
    option(CURLOPT_NOSIGNAL, 1L);
    option(CURLOPT_USERAGENT, userAgent());
    option(CURLOPT_WRITEFUNCTION, collect);
    option(CURLOPT_WRITEDATA, &sink);
    option(CURLOPT_HEADERFUNCTION, header);
    option(CURLOPT_HEADERDATA, &validators);
    if (headers) option(CURLOPT_HTTPHEADER, headers);
    {
        // libcurl copies the file's name: it need not outlive the call.
        std::lock_guard<std::mutex> lock(trustMutex);
        if (trustedCertificates && !trustedCertificates->empty()) option(CURLOPT_CAINFO, trustedCertificates->c_str());
    }
#ifdef _WIN32
    // Windows' own TLS and certificate store; a revocation server that cannot
    // be reached (a captive or offline network) does not stop every https feed.
    option(CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
#endif
    // Not a limit: a cancelled name lookup is left to finish on its own
    // instead of being waited for. Older libcurl lacks it, and that is fine.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    return set;
}

// How a transfer ended, as the result says it.
struct Outcome {
    bool set = false;
    CURLcode code = CURLE_OK;
    bool redirectRefused = false;
    bool conditional = false;
};

void report(const Outcome& o, const HttpLimits& limits, Sink& sink, std::string& body, Validators& validators,
            HttpResult& result) {
    if (!o.set) {
        result.error = "HTTP client cannot set its limits";
    } else if (o.code == CURLE_ABORTED_BY_CALLBACK) {
        result.cancelled = true;
        result.error = "cancelled";
    } else if (sink.overflow || o.code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "response larger than " + std::to_string(limits.maxBytes >> 10) + " KiB";
    } else if (o.redirectRefused) {
        result.error = describe(CURLE_UNSUPPORTED_PROTOCOL);
    } else if (o.code != CURLE_OK) {
        result.error = describe(o.code);
    } else if (result.status == 304 && o.conditional) {
        result.ok = true;
        result.notModified = true;
    } else if (result.status < 200 || result.status >= 300) {
        result.error = "HTTP " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(body);
        result.etag = std::move(validators.etag);
        result.lastModified = std::move(validators.lastModified);
    }
}
}  // namespace

HttpResult httpGet(const HttpRequest& request, const CancelToken* cancel) {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResult result;
    if (cancel && cancel->cancelled()) {
        result.cancelled = true;
        result.error = "cancelled";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "no HTTP client";
        return result;
    }
    const std::string url = encodeUrl(request.url);  // libcurl refuses a space or a raw 8-bit byte
    std::string body;
    Sink sink{&body, request.limits.maxBytes};
    Validators validators;
    curl_slist* headers = conditionalHeaders(request);
    Outcome outcome;
    outcome.conditional = headers != nullptr;
    outcome.set = setOptions(curl, url, request.limits, sink, validators, headers);
    if (outcome.set) {
        outcome.code = perform(curl, cancel);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        // A redirect to another scheme: libcurl calls it unsupported, or
        // malformed where it was built for http alone; it is the same refusal.
        if (outcome.code != CURLE_OK) outcome.redirectRefused = namesAnotherScheme(validators.location);
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    report(outcome, request.limits, sink, body, validators, result);
    return result;
}

}  // namespace io
