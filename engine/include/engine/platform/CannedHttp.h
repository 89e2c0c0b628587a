#pragma once
// Answers registered per URL, for tests. Each answer is given at request time
// and still reaches the caller through the main-thread queue; a URL without
// an answer gets "no response".

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/HttpBackend.h"

namespace engine {

class CannedHttp final : public HttpBackend {
public:
    void answer(const std::string& url, long code, std::string body = {});
    void forget(const std::string& url);
    // URLs asked for, in order.
    std::vector<std::string> requests() const;
    void clearRequests();

    void fetch(const std::string& url, const HttpSettings& settings, Sink sink, Done done, CancelFlag cancel) override;

private:
    struct Answer {
        long code = 0;
        std::string body;
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Answer> answers_;
    std::vector<std::string> requests_;
};

}  // namespace engine
