/*
 * Swaps in a log sink that keeps the text of warnings and drops other levels, then puts the
 * displaced sink back on destruction. Clearing the once-set at both ends stops one test's warnings
 * from silencing the next.
 */
#pragma once
// Collects the warnings written while it lives; starts with a fresh once-set.

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace imaging_test {

class LogCapture {
public:
    LogCapture() {
        engine::log::resetOnce();
        previous_ = engine::log::setSink([this](engine::log::Level level, std::string_view, std::string_view m) {
            if (level == engine::log::Level::Warning) {
                warnings.emplace_back(m);
            }
        });
    }
    ~LogCapture() {
        engine::log::setSink(std::move(previous_));
        engine::log::resetOnce();
    }
    // The installed sink holds this object's address, so the object has to stay where it was
    // built.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> warnings;

private:
    engine::log::Sink previous_;
};

}  // namespace imaging_test
