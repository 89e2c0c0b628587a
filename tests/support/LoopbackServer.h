#pragma once
// An HTTP server on a free port of 127.0.0.1 with its accept loop on its own
// thread, for the network tests. Routes go on server() before start().
//
// Header only: the test area including it links cpp-httplib (its
// extra.cmake), so every user sees the library's own build options.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <httplib.h>

#include "support/Loopback.h"

namespace testing_support {

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }

    // Binds and starts listening; false when no port could be had.
    bool start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            return false;
        }
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so wait for it (bounded).
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Tells long handlers to give up (stopping()), then ends the loop.
    // Call it before anything the handlers use goes away.
    void stop() {
        stopping_ = true;
        server_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    bool stopping() const { return stopping_; }
    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return loopbackUrl(port_, path); }

private:
    httplib::Server server_;
    std::atomic<bool> stopping_{false};
    int port_ = -1;
    std::thread thread_;
};

}  // namespace testing_support
