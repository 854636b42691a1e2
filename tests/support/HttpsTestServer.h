#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TestCa.h"

namespace test_support {

// A port on 127.0.0.1 that nothing listens on: bound, then released.
inline int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// What the server received, without the entries the HTTP library adds on its own.
struct SeenRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::size_t Count(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& h : headers) n += strcasecmp(h.first.c_str(), name.c_str()) == 0 ? 1 : 0;
        return n;
    }
    std::string Value(const std::string& name) const {
        for (const auto& h : headers)
            if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
        return {};
    }
};

// A small HTTPS server on 127.0.0.1 and a free port, on a thread of its own. Tests add handlers through
// http() before Start(). Handlers that wait use WaitForStop, so stopping never waits out a delay.
class HttpsTestServer {
public:
    explicit HttpsTestServer(const standin::CertificatePaths& certificates)
        : http_(certificates.serverCertificateFile.c_str(), certificates.serverKeyFile.c_str()) {
        if (!http_.is_valid()) throw std::runtime_error("test server certificate did not load");
    }
    ~HttpsTestServer() { Stop(); }

    httplib::SSLServer& http() { return http_; }

    void Start(const std::string& host = "127.0.0.1") {
        host_ = host;
        port_ = http_.bind_to_any_port(host);
        if (port_ <= 0) throw std::runtime_error("test server could not bind");
        thread_ = std::thread([this] {
            // Writing to a client that went away must fail, not end the test program.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            http_.listen_after_bind();
            ended_ = true;
        });
        while (!http_.is_running() && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) {
            http_.stop();
            thread_.join();
        }
    }

    std::string Url(const std::string& path) const {
        return "https://" + host_ + ":" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    // True when the server began to stop before the time ran out.
    bool WaitForStop(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [this] { return stopping_; });
    }

    void Record(const httplib::Request& req) {
        SeenRequest seen{req.method, req.path, {}, req.body};
        for (const auto& [name, value] : req.headers) {
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
                name == "LOCAL_PORT")
                continue;
            seen.headers.emplace_back(name, value);
        }
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(std::move(seen));
        }
        changed_.notify_all();
    }

    std::vector<SeenRequest> Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return seen_.size() >= count; });
    }

    // Ends the connection with no reply at all.
    static void Drop(const httplib::Request& req, httplib::Response& res) {
        res.set_header("Connection", "close");
        if (req.ssl) ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
    }

private:
    httplib::SSLServer http_;
    std::thread thread_;
    std::string host_;
    int port_ = 0;
    std::atomic<bool> ended_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<SeenRequest> seen_;
};

}  // namespace test_support
