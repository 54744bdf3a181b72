// The HTTP client's limits against a loopback server: status, redirects,
// schemes, the size cap, timeouts, compression.
#include "io/http.h"
#include "test_server.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>

namespace {
// Limits tight enough that a test reaches them in seconds: a body of 5000 bytes passes the cap,
// while "hello" stays far below it. The struct comes back by value, so a test can loosen one field
// of its own copy.
io::HttpLimits quick() {
    io::HttpLimits limits;
    limits.maxBytes = 1000;
    limits.totalTimeoutMs = 1500;
    limits.connectTimeoutMs = 1000;
    return limits;
}

TEST(HttpClient, FetchesAndFollowsHttpRedirects) {
    TestServer server;
    server.serve("/doc", "hello", "text/plain");
    server.server.Get("/hop", [&](const httplib::Request&, httplib::Response& r) { r.set_redirect(server.url("/doc")); });
    auto got = io::httpGet(server.url("/hop"), quick());
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.body, "hello");
    // The status is that of the last answer, not the 302 of the hop.
    EXPECT_EQ(got.status, 200);
}

TEST(HttpClient, FailuresSayWhy) {
    TestServer server;
    server.server.Get("/404", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    server.server.Get("/500", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
    // Redirects to itself, so only the client's own limit on redirects ends the chain.
    server.server.Get("/loop", [&](const httplib::Request&, httplib::Response& r) { r.set_redirect(server.url("/loop")); });
    server.server.Get("/file", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
    server.server.Get("/gopher", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("gopher://127.0.0.1/"); });
    server.server.Get("/big", [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(5000, 'x'), "text/plain"); });
    // A chunked answer declares no length, so the cap has to be counted as bytes arrive: one chunk
    // gives 700, the second 1400, past the 1000 allowed. The offset check ends the stream after
    // 143 chunks (100100 bytes) if the client keeps reading.
    server.server.Get("/chunked-big", [](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            if (offset > 100000) {
                sink.done();
                return true;
            }
            sink.write(std::string(700, 'y').data(), 700);
            return true;
        });
    });
    struct Case {
        std::string url, error;
    };
    const Case cases[] = {
        {server.url("/404"), "HTTP 404"},
        {server.url("/500"), "HTTP 500"},
        {server.url("/loop"), "too many redirects"},
        {server.url("/file"), ""},
        {server.url("/gopher"), ""},
        {server.url("/big"), "response larger than"},
        {server.url("/chunked-big"), "response larger than"},
        {"file:///etc/passwd", "address not http or https"},
        {"http://127.0.0.1:1/", "connection refused"},
    };
    for (const auto& c : cases) {
        auto got = io::httpGet(c.url, quick());
        EXPECT_FALSE(got.ok) << c.url;
        // Bytes received before a failure must not be handed on as a body.
        EXPECT_TRUE(got.body.empty()) << c.url;
        EXPECT_NE(got.error.find(c.error), std::string::npos) << c.url << ": " << got.error;
    }
}

TEST(HttpClient, SlowServerTimesOut) {
    TestServer server;
    // One byte every 600 ms: data keeps trickling in, so it is the total time that runs out, at
    // 1500 ms, before the third byte at about 1800. Sent whole, the 11 bytes would take 6.6 s,
    // which the 5 s check below would catch.
    server.server.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            if (offset > 10) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            sink.write("x", 1);
            return true;
        });
    });
    auto start = std::chrono::steady_clock::now();
    auto got = io::httpGet(server.url("/slow"), quick());
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.error, "timed out");
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(HttpClient, CompressedBodiesCountTheirUnpackedSize) {
    TestServer server;
    std::string plain(200000, 'z');
    // compress() needs room for the worst case and then overwrites packedSize with the real
    // length, hence the resize after it.
    uLongf packedSize = compressBound(plain.size());
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
    packed.resize(packedSize);
    server.server.Get("/bomb", [&](const httplib::Request&, httplib::Response& r) {
        // HTTP's "deflate" is the zlib format, which is what compress() writes.
        r.set_header("Content-Encoding", "deflate");
        r.set_content(packed, "text/plain");
    });
    auto got = io::httpGet(server.url("/bomb"), quick());
    EXPECT_FALSE(got.ok) << "a small body that unpacks past the cap";
    // The same body under a cap above its 200000 bytes must arrive whole, which shows that the
    // refusal above came from the size and not from the encoding.
    io::HttpLimits roomy = quick();
    roomy.maxBytes = 300000;
    got = io::httpGet(server.url("/bomb"), roomy);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.body, plain);
}
}  // namespace
