/*
 * Runs a small HTTP server whose answers are broken on purpose. One thread accepts connections and
 * gives each a thread of its own, which reads a single request, counts its path and plays the
 * fault that belongs to it. Every poll also watches the read end of a pipe that nobody reads, so
 * the one byte written at shutdown stays there and wakes present and later waits alike. The stop
 * flag must be set before that byte is written, since a woken thread decides by the flag.
 */
#include "FaultServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "engine/render/Image.h"

namespace netfaults {
namespace {

// `extra` must consist of whole lines, each with its own CRLF, because the closing line and the
// blank line are appended directly.
std::string header(int code, const char* reason, const std::string& extra) {
    return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\n" + extra + "Connection: close\r\n\r\n";
}

}  // namespace

// The pixels are fixed, so a test can work out the expected half length from its own call.
std::vector<std::uint8_t> wholePng() {
    engine::Image image(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 200), false);
    return image.encodePng();
}

FaultServer::FaultServer() {
    // The pipe comes first because the waits depend on it. Any early return leaves port_ at -1,
    // which ok() reports as failure, and the destructor closes whatever was opened.
    if (::pipe(wakeFds_) != 0) {
        return;
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        return;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        return;
    }
    // Set before the thread starts, so the connection threads can build redirect addresses from it
    // without a lock.
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

FaultServer::~FaultServer() {
    stopping_ = true;
    if (wakeFds_[1] >= 0) {
        const char byte = 1;
        const ssize_t ignored = ::write(wakeFds_[1], &byte, 1);
        (void)ignored;
    }
    // The acceptor is joined first: it alone adds to connections_, so the loop below then walks a
    // list that no longer changes. The descriptors are closed last, as the threads poll them until
    // they end.
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    for (std::thread& t : connections_) {
        t.join();
    }
    for (int fd : {listenFd_, wakeFds_[0], wakeFds_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

std::string FaultServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int FaultServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

// A timeout of -1 waits without limit, and running out of time also gives false. Hang-up and error
// count as readable, so the caller's next call on the socket finds out what happened.
bool FaultServer::waitReadable(int fd, int timeoutMs) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    for (;;) {
        if (stopping_) {
            return false;
        }
        const int n = ::poll(fds, 2, timeoutMs);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !stopping_;
    }
}

void FaultServer::acceptLoop() {
    while (waitReadable(listenFd_, -1)) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // The descriptor is closed here once serve() returns, so serve() must not close it, and a
        // linger option set there takes effect at this close.
        connections_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

bool FaultServer::sendAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFds_[0], POLLIN, 0}};
        // The second is no deadline: with a client that stays but stops reading, the loop goes
        // round until there is room, the client leaves or the server stops.
        if (::poll(fds, 2, 1000) < 0 && errno != EINTR) {
            return false;
        }
        if (stopping_) {
            return false;
        }
        if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) {
            return false;
        }
        if ((fds[0].revents & POLLOUT) == 0) {
            continue;
        }
        // MSG_NOSIGNAL turns a write to a departed client into an error instead of a SIGPIPE that
        // would end the process. MSG_DONTWAIT keeps a full buffer from blocking where the pipe
        // could not wake the thread.
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void FaultServer::stallUntilStopped(int fd) const {
    // Reads whatever comes (a client may close), answers nothing.
    char buffer[512];
    while (waitReadable(fd, -1)) {
        // Returning at once would close the socket, and polling it again would spin, since an
        // ended connection stays readable. From here only the pipe is watched.
        if (::recv(fd, buffer, sizeof buffer, 0) <= 0) {
            // The client left; stay silent until the server goes.
            pollfd wake{wakeFds_[0], POLLIN, 0};
            while (!stopping_ && ::poll(&wake, 1, -1) < 0 && errno == EINTR) {
            }
            return;
        }
    }
}

void FaultServer::serve(int fd) {
    std::string request;
    char buffer[1024];
    // The head may arrive in pieces, each given five seconds. The size bound ends the loop for a
    // client that never sends the blank line.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        if (!waitReadable(fd, 5000)) {
            return;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const std::size_t start = request.find(' ') + 1;
    // For "GET /ok HTTP/1.1" start is 4 and the next space is at 7, so the path is the 3
    // characters "/ok". A query string would stay part of it.
    const std::string path = request.substr(start, request.find(' ', start) - start);
    {
        // Counted before answering, so a test can see that a request arrived while its transfer
        // still hangs. The lock ends with this block, or a stalled answer would block hits().
        std::lock_guard lock(mutex_);
        ++hits_[path];
    }

    if (path == "/ok") {
        const std::string body(40, 'k');
        const std::string reply = header(200, "OK", "Content-Length: 40\r\n") + body;
        sendAll(fd, reply.data(), reply.size());
    } else if (path == "/silent") {
        stallUntilStopped(fd);
    } else if (path == "/stall-headers") {
        const std::string reply = header(200, "OK", "Content-Length: 100000\r\n") + std::string(10, 's');
        if (sendAll(fd, reply.data(), reply.size())) {
            stallUntilStopped(fd);
        }
    } else if (path == "/huge" || path == "/huge-unsized") {
        const std::string head = header(200, "OK", path == "/huge" ? "Content-Length: 67108864\r\n" : "");
        const std::string chunk(16384, 'h');
        if (sendAll(fd, head.data(), head.size())) {
            // 64 MiB is 4096 chunks of 16384 bytes. Only chunks sent in full are added to
            // streamed_, and that means handed to the socket, not received by the client.
            for (std::size_t sent = 0; sent < (std::size_t{64} << 20); sent += chunk.size()) {
                if (!sendAll(fd, chunk.data(), chunk.size())) {
                    break;
                }
                streamed_ += chunk.size();
            }
        }
    } else if (path == "/reset") {
        const std::string reply = header(200, "OK", "Content-Length: 200000\r\n") + std::string(20000, 'r');
        if (sendAll(fd, reply.data(), reply.size())) {
            // Closing with a zero linger time sends a reset instead of a clean end.
            linger hard{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
    } else if (path == "/loop" || path == "/ping" || path == "/pong") {
        // Each hop comes back as a new connection and a new hit, so a client that follows 3
        // redirects from /loop is counted 4 times.
        const std::string target = path == "/ping" ? "/pong" : path == "/pong" ? "/ping" : "/loop";
        const std::string reply = header(302, "Found", "Location: " + url(target) + "\r\nContent-Length: 0\r\n");
        sendAll(fd, reply.data(), reply.size());
    } else if (path == "/truncated.png") {
        const std::vector<std::uint8_t> png = wholePng();
        // The announced length is that of the half, so the response is complete as HTTP and only
        // decoding the picture shows the loss.
        const std::size_t half = png.size() / 2;
        const std::string head =
            header(200, "OK", "Content-Type: image/png\r\nContent-Length: " + std::to_string(half) + "\r\n");
        if (sendAll(fd, head.data(), head.size())) {
            sendAll(fd, png.data(), half);
        }
    } else {
        const std::string reply = header(404, "Not Found", "Content-Length: 0\r\n");
        sendAll(fd, reply.data(), reply.size());
    }
}

}  // namespace netfaults
