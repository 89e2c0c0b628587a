/*
 * Registers one handler per test path and then starts the loopback server; the destructor stops
 * it. Handlers build their replies from scratch, so requests share no state apart from the
 * stopping flag that /slow polls.
 */
#include "LocalServer.h"

#include <chrono>
#include <thread>

namespace platform_test {

LocalServer::LocalServer() {
    httplib::Server& server = loopback_.server();
    server.Get("/hello",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("hello world", "text/plain"); });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("nope", "text/plain");
    });
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        // 500 waits of 10 ms make the 5 s. Polling stopping() lets a stop get through after about
        // one wait.
        for (int i = 0; i < 500 && !loopback_.stopping(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        res.set_content("late", "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(4096, 'x'), "application/octet-stream");
    });
    server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
        std::string body;
        for (int i = 0; i < 256; ++i) {
            // The body is a std::string with its own length, so the zero byte at the start does
            // not cut it.
            body.push_back(static_cast<char>(i));
        }
        res.set_content(body, "application/octet-stream");
    });
    server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server.Get("/to-file",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        // The first call has offset 0 and writes 100 bytes; the next has offset 100 and returns
        // false, which ends the reply 900 bytes short.
        res.set_content_provider(1000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) {
                return false;  // drop the connection mid-body
            }
            const std::string part(100, 'p');
            sink.write(part.data(), part.size());
            return true;
        });
    });
    // Started last, so no request can arrive before its route exists.
    loopback_.start();
}

LocalServer::~LocalServer() { loopback_.stop(); }

}  // namespace platform_test
