#pragma once
// A plain-HTTP server on 127.0.0.1 for the cross-promotion tests.
//   /ok              200 "ok"
//   /missing         404
//   /icon/NAME       200, a 40 x 20 PNG
//   /truncated.png   200, the first half of that PNG
//   /notpng          200, a line of text
//   /huge            200, announces 50 MB and streams it in small chunks
// Every request's path is counted.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/Loopback.h"
#include "support/LoopbackServer.h"

namespace crosspromo_test {

constexpr int kIconWidth = 40;
constexpr int kIconHeight = 20;
constexpr std::size_t kHugeBytes = std::size_t{50} << 20;

// The PNG the server hands out as an icon.
std::vector<std::uint8_t> iconPng();

class PromoServer {
public:
    PromoServer();
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    bool ok() const { return loopback_.ok(); }
    std::string url(const std::string& path) const { return loopback_.url(path); }
    int hits(const std::string& path) const;
    // Bytes of /huge handed to the connection so far.
    std::size_t hugeBytesSent() const { return hugeSent_; }

private:
    std::string png_;
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
    std::atomic<std::size_t> hugeSent_{0};
    // Last, so it stops before what its handlers use is gone.
    testing_support::LoopbackServer loopback_;
};

using testing_support::ClosedPort;

}  // namespace crosspromo_test
