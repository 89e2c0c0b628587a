#pragma once
// A plain-HTTP server on 127.0.0.1 and a free port, for the network tests.
//   /hello     200 "hello world"
//   /missing   404 "nope"
//   /slow      200 "late", after waiting up to 5 s (cut short at shutdown)
//   /big       200 with 4096 bytes
//   /bytes     200 with the 256 byte values in order
//   /redirect  302 to /hello
//   /to-file   302 to a file: link
//   /loop      302 to itself
//   /broken    announces 1000 bytes, sends 100 and drops the connection

#include <atomic>
#include <string>
#include <thread>

#include <httplib.h>

namespace platform_test {

class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    bool ok() const { return port_ > 0; }
    std::string url(const std::string& path) const;

private:
    httplib::Server server_;
    std::atomic<bool> stopping_{false};
    int port_ = -1;
    std::thread thread_;
};

// A port on 127.0.0.1 that is held (bound, never listening) while this
// lives, so connections to it are refused.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = -1;
};

}  // namespace platform_test
