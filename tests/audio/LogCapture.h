#pragma once
// Collects the engine's warnings during a test and restores the old sink after.

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace audiotest {

class LogCapture {
public:
    LogCapture() {
        engine::log::resetOnce();
        old_ = engine::log::setSink([this](engine::log::Level level, std::string_view, std::string_view message) {
            if (level == engine::log::Level::Warning) {
                warnings.emplace_back(message);
            }
        });
    }
    ~LogCapture() { engine::log::setSink(std::move(old_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> warnings;

private:
    engine::log::Sink old_;
};

}  // namespace audiotest
