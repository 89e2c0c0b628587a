#pragma once
// Addresses on 127.0.0.1 for the network tests.

#include <string>

namespace testing_support {

// "http://127.0.0.1:<port><path>".
std::string loopbackUrl(int port, const std::string& path);

// A port on 127.0.0.1 that is held (bound, never listening) while this
// lives, so connections to it are refused.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int port() const { return port_; }
    std::string url(const std::string& path) const { return loopbackUrl(port_, path); }

private:
    int fd_ = -1;
    int port_ = -1;
};

}  // namespace testing_support
