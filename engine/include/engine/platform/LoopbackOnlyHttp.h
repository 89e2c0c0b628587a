#pragma once

#include <memory>

#include "engine/platform/HttpBackend.h"

namespace engine {

// Passes only requests to this machine (127.0.0.0/8, localhost, [::1]) and
// follows no redirects; anything else fails at once without touching the
// network.
class LoopbackOnlyHttp final : public HttpBackend {
public:
    explicit LoopbackOnlyHttp(std::shared_ptr<HttpBackend> inner) : inner_(std::move(inner)) {}

    void fetch(const std::string& url, const HttpSettings& settings, Sink sink, Done done, CancelFlag cancel) override;
    void shutdown() override { inner_->shutdown(); }
    std::size_t inFlight() const override { return inner_->inFlight(); }

    static bool isLoopbackUrl(const std::string& url);

private:
    std::shared_ptr<HttpBackend> inner_;
};

}  // namespace engine
