/*
 * Serves fixed good and bad answers over loopback HTTP, so that downloads can be tested without a
 * network. The constructor encodes one icon, registers the routes and starts the server last, when
 * everything the handlers use is in place. Each request is first counted by path under a mutex and
 * then goes on to its route. Handlers run on the server's threads while tests read the counts from
 * their own, hence the lock and the atomic byte count.
 */
#include "PromoServer.h"

#include "support/BombPictures.h"

#include <algorithm>

#include "engine/render/Image.h"

namespace crosspromo_test {

std::vector<std::uint8_t> iconPng() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kIconWidth * kIconHeight * 4), 0);
    // Four bytes make a pixel, so 40 x 20 needs 3200. Only red and alpha are set, which gives an
    // opaque dark red.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 3] = 255;
    }
    return engine::Image(kIconWidth, kIconHeight, std::move(rgba), false).encodePng();
}

PromoServer::PromoServer() {
    const std::vector<std::uint8_t> png = iconPng();
    png_.assign(png.begin(), png.end());
    httplib::Server& server = loopback_.server();

    // This runs before a route is chosen, so paths without a route are counted too. Returning
    // Unhandled lets the normal routing go on.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("nope", "text/plain");
    });
    // The pattern takes one path segment of any name, and each gets the same picture.
    server.Get(R"(/icon/[^/]+)",
               [this](const httplib::Request&, httplib::Response& res) { res.set_content(png_, "image/png"); });
    // The HTTP answer itself is complete; only the picture inside it ends early.
    server.Get("/truncated.png", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(png_.substr(0, png_.size() / 2), "image/png");
    });
    server.Get("/oversized.png", [](const httplib::Request&, httplib::Response& res) {
        const std::vector<std::uint8_t> png = testing_support::plainPng(600, 600);
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server.Get("/notpng", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("this is not a picture\n", "image/png");
    });
    server.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kHugeBytes, "image/png",
                                 [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     (void)offset;
                                     // Returning false ends the transfer, so a stop need not wait
                                     // for the rest of the 50 MB.
                                     if (loopback_.stopping()) {
                                         return false;
                                     }
                                     static const std::string chunk(64 * 1024, 'z');
                                     // A chunk never exceeds what is left, so the bytes sent
                                     // cannot pass the announced length.
                                     const std::size_t n = std::min(length, chunk.size());
                                     if (!sink.write(chunk.data(), n)) {
                                         return false;
                                     }
                                     hugeSent_ += n;
                                     return true;
                                 });
    });
    // One request per connection, so stopping never waits on an idle one.
    server.set_keep_alive_max_count(1);
    loopback_.start();
}

PromoServer::~PromoServer() { loopback_.stop(); }

int PromoServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // find is used because the map must not grow in a const method; a path never asked for counts
    // as 0.
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

}  // namespace crosspromo_test
