#pragma once
// A misbehaving HTTP server on 127.0.0.1 and a free port, written on raw
// sockets because a well-behaved library cannot misbehave enough. By path:
//   /ok             200 with a 40-byte body
//   /silent         reads the request and never answers
//   /stall-headers  200 headers announcing 100000 bytes, 10 bytes, then silence
//   /huge           200 announcing 64 MiB, streamed until the client leaves
//   /huge-unsized   200 without a length, streamed until the client leaves
//   /reset          200 announcing 200000 bytes, 20000 sent, then a TCP reset
//   /loop           302 to itself
//   /ping, /pong    302 to each other
//   /truncated.png  200 with the first half of a PNG (length matches what is sent)
// Stalled connections are cut when the server goes.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace netfaults {

// The picture /truncated.png is cut from (8 x 8 RGBA).
std::vector<std::uint8_t> wholePng();

class FaultServer {
public:
    FaultServer();
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    bool ok() const { return port_ > 0; }
    std::string url(const std::string& path) const;
    // Requests seen for a path.
    int hits(const std::string& path) const;
    // Body bytes handed to clients on the streaming paths.
    std::size_t streamedBytes() const { return streamed_; }

private:
    void acceptLoop();
    void serve(int fd);
    // Waits until `fd` is readable; false when the server stops first.
    bool waitReadable(int fd, int timeoutMs) const;
    // Sends everything; false when the client left or the server stops.
    bool sendAll(int fd, const void* data, std::size_t size);
    void stallUntilStopped(int fd) const;

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};  // a pipe: written once to wake every wait
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> streamed_{0};
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace netfaults
