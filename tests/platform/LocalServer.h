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

#include <string>

#include "support/Loopback.h"
#include "support/LoopbackServer.h"

namespace platform_test {

class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    bool ok() const { return loopback_.ok(); }
    std::string url(const std::string& path) const { return loopback_.url(path); }

private:
    testing_support::LoopbackServer loopback_;
};

using testing_support::ClosedPort;

}  // namespace platform_test
