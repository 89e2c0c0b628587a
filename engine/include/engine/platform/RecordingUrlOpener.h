#pragma once
// Keeps the links it is asked to open, for tests and the headless runner.

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

class RecordingUrlOpener final : public UrlOpenerBackend {
public:
    bool open(const std::string& url) override;

    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }
    // Called after each recorded link (the runner writes its event log).
    void setListener(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }

private:
    std::vector<std::string> opened_;
    std::function<void(const std::string&)> listener_;
};

}  // namespace engine
