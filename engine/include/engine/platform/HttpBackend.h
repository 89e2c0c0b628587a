#pragma once
// What carries HTTP GETs for the client and the downloader: libcurl on worker
// threads, or canned answers in tests.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpSettings {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds requestTimeout{15000};
    std::size_t maxBodySize = std::size_t{8} << 20;
    int maxRedirects = 5;
};

struct HttpTransfer {
    long code = 0;           // status of the last response seen, 0 when none
    bool completed = false;  // the whole body arrived
    std::string error;       // why not, when not completed
};

// Set to true by the owner to abandon a transfer.
using CancelFlag = std::shared_ptr<const std::atomic<bool>>;

class HttpBackend {
public:
    // Returns false to abort the transfer.
    using Sink = std::function<bool(const char* data, std::size_t size)>;
    using Done = std::function<void(HttpTransfer)>;

    virtual ~HttpBackend() = default;
    // `sink` and `done` may run on any thread, `done` exactly once and after
    // the last `sink`. The size cap is the sink's business.
    virtual void fetch(const std::string& url, const HttpSettings& settings, Sink sink, Done done,
                       CancelFlag cancel) = 0;
    // Aborts what runs and joins the workers; later fetches fail at once.
    virtual void shutdown() {}
    // Fetches started and not yet done.
    virtual std::size_t inFlight() const { return 0; }
};

}  // namespace engine
