#pragma once
// libcurl transfers on one worker thread that drives a multi handle, so any
// number of requests run side by side and shutdown needs a single join.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/HttpBackend.h"

namespace engine {

class CurlHttpBackend final : public HttpBackend {
public:
    CurlHttpBackend();
    ~CurlHttpBackend() override;
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void fetch(const std::string& url, const HttpSettings& settings, Sink sink, Done done, CancelFlag cancel) override;
    void shutdown() override;
    std::size_t inFlight() const override { return inFlight_.load(); }

    struct Job;

private:
    void run();

    void* multi_ = nullptr;  // CURLM*, kept opaque so the header needs no curl
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::unique_ptr<Job>> incoming_;
    bool stopping_ = false;
    std::thread worker_;
    std::atomic<std::size_t> inFlight_{0};
};

}  // namespace engine
