// An HTTP server on 127.0.0.1 for one test, on a port of its own, serving
// what the test registers. Stops when destroyed.
#pragma once

#include <httplib.h>

#include <memory>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class TestServer {
public:
    TestServer() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] {
            server.listen_after_bind();
            listenEnded_ = true;
        });
        // A server that could not listen never runs: the test then fails on
        // its requests instead of waiting here for ever.
        while (!server.is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Serves `body` with `type` at `path`, counting the requests.
    void serve(const std::string& path, const std::string& body, const std::string& type = "application/octet-stream") {
        server.Get(path, [this, body, type](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_content(body, type);
        });
    }

    httplib::Server server;
    std::atomic<int> requests{0};

private:
    int port_ = 0;
    std::atomic<bool> listenEnded_{false};
    std::thread thread_;
};

// The bytes of tests/fixtures/<name>.
std::string fixture(const std::string& name);

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
// An HTTPS server on 127.0.0.1 with a throwaway certificate for 127.0.0.1,
// made by the openssl tool in `folder`; the HTTP client is told to trust it
// for the server's lifetime.
class TlsTestServer {
public:
    explicit TlsTestServer(const std::string& folder);
    ~TlsTestServer();
    bool ok() const { return server_ && server_->is_valid(); }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    httplib::SSLServer& server() { return *server_; }

private:
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::atomic<bool> listenEnded_{false};
    std::thread thread_;
};
#endif
