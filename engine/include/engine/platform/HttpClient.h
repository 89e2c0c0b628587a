#pragma once
// HTTP GET whose answer comes back on the engine thread, through the
// main-thread queue that the director drains each frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/HttpBackend.h"

namespace engine {

class CannedHttp;

struct HttpResponse {
    std::string url;
    // A whole 2xx response within the size cap.
    bool succeeded = false;
    // The server's status, 0 for no response (connection failed, timed out,
    // not a web link). A body over the cap keeps the status but not succeeded.
    long code = 0;
    std::vector<std::uint8_t> body;
    std::string error;

    bool hasResponse() const { return code != 0; }
    std::string bodyText() const { return {body.begin(), body.end()}; }
};

using HttpRequestId = std::uint64_t;

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpClient& instance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Engine thread. Only http and https links are fetched; any other answers
    // "no response" on the next drain.
    HttpRequestId get(const std::string& url, Callback callback);
    // The callback of that request will not run.
    void cancel(HttpRequestId id);

    const HttpSettings& settings() const { return settings_; }
    void setSettings(const HttpSettings& settings) { settings_ = settings; }
    void setConnectTimeout(std::chrono::milliseconds t) { settings_.connectTimeout = t; }
    void setRequestTimeout(std::chrono::milliseconds t) { settings_.requestTimeout = t; }
    void setMaxBodySize(std::size_t bytes) { settings_.maxBodySize = bytes; }
    void setMaxRedirects(int count) { settings_.maxRedirects = count; }

    // Switching back-ends cancels every pending request, stops the old
    // back-end's workers and restores the default settings.
    void useCurl();
    // libcurl for this machine only (127.0.0.0/8, localhost, [::1]), no
    // redirects: headless runs never reach the network.
    void useCurlLoopbackOnly();
    CannedHttp& useCanned();
    void useBackend(std::shared_ptr<HttpBackend> backend);
    // Also carries the downloader's transfers.
    std::shared_ptr<HttpBackend> backend() const { return backend_; }

    // Stops the workers (joined); later requests answer "no response".
    void shutdown();

private:
    HttpClient();
    void deliver(HttpRequestId id, const HttpResponse& response);

    HttpSettings settings_;
    std::shared_ptr<HttpBackend> backend_;
    std::shared_ptr<CannedHttp> canned_;
    struct Pending {
        Callback callback;
        std::shared_ptr<std::atomic<bool>> cancel;
    };
    std::unordered_map<HttpRequestId, Pending> pending_;
    HttpRequestId nextId_ = 1;
};

}  // namespace engine
