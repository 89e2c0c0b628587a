#include "PromoServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "engine/render/Image.h"

namespace crosspromo_test {

std::vector<std::uint8_t> iconPng() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kIconWidth * kIconHeight * 4), 0);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 3] = 255;
    }
    return engine::Image(kIconWidth, kIconHeight, std::move(rgba), false).encodePng();
}

PromoServer::PromoServer() {
    const std::vector<std::uint8_t> png = iconPng();
    png_.assign(png.begin(), png.end());

    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("nope", "text/plain");
    });
    server_.Get(R"(/icon/[^/]+)", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(png_, "image/png");
    });
    server_.Get("/truncated.png", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(png_.substr(0, png_.size() / 2), "image/png");
    });
    server_.Get("/notpng", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("this is not a picture\n", "image/png");
    });
    server_.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kHugeBytes, "image/png",
                                 [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     (void)offset;
                                     if (stopping_) {
                                         return false;
                                     }
                                     static const std::string chunk(64 * 1024, 'z');
                                     const std::size_t n = std::min(length, chunk.size());
                                     if (!sink.write(chunk.data(), n)) {
                                         return false;
                                     }
                                     hugeSent_ += n;
                                     return true;
                                 });
    });
    // One request per connection, so stopping never waits on an idle one.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ > 0) {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

PromoServer::~PromoServer() {
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string PromoServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int PromoServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

ClosedPort::ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(address.sin_port);
    }
}

ClosedPort::~ClosedPort() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string ClosedPort::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace crosspromo_test
