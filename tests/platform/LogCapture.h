/*
 * Installs its own log sink on construction and puts the previous one back on destruction. Levels
 * other than warning and error are dropped, not passed on. Nested captures must end in reverse
 * order.
 */
#pragma once
// Collects warnings while alive instead of printing them.

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace platform_test {

class LogCapture {
public:
    LogCapture() {
        previous_ = engine::log::setSink([this](engine::log::Level level, std::string_view, std::string_view m) {
            if (level == engine::log::Level::Warning || level == engine::log::Level::Error) {
                std::lock_guard lock(mutex_);
                warnings_.emplace_back(m);
            }
        });
    }
    ~LogCapture() { engine::log::setSink(std::move(previous_)); }
    // The installed sink holds this object's address, so a copy would not receive anything.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> warnings() const {
        std::lock_guard lock(mutex_);
        return warnings_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> warnings_;
    engine::log::Sink previous_;
};

}  // namespace platform_test
