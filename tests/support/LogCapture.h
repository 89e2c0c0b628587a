#pragma once
// The log of one test. Every test world fails its test on a warning or an
// error it did not expect (missing pictures, sounds and fonts excepted: the
// repository has no art). A test that provokes warnings declares it with a
// LogCapture, which collects every line written while it lives instead of
// printing it, and reads them back.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

class LogCapture {
public:
    struct Line {
        engine::log::Level level;
        engine::log::Topic topic;
        std::string tag;
        std::string message;
    };

    enum class Warnings {
        Expected,   // the test looks at them itself
        Unexpected  // only collected: an unexpected one still fails the test
    };

    explicit LogCapture(Warnings warnings = Warnings::Expected);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages of the warnings and errors, in order (any thread).
    std::vector<std::string> warnings() const;
    // The same without the warnings about missing art.
    std::vector<std::string> faults() const;
    // Every line of any level, in order.
    std::vector<Line> lines() const;
    // The messages of the lines that start with `prefix`, any level.
    std::vector<std::string> messagesStartingWith(const std::string& prefix) const;
    void clear();

    // Whether a capture that expects warnings is alive now.
    static bool expectingWarnings();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    engine::log::Sink previous_;
    engine::log::Observer previousObserver_;
    bool expecting_;
};

// Installed by every test world: fails the running test on a warning or an
// error that no LogCapture expects.
class WarningGuard {
public:
    WarningGuard();
    ~WarningGuard();
    WarningGuard(const WarningGuard&) = delete;
    WarningGuard& operator=(const WarningGuard&) = delete;

private:
    std::shared_ptr<engine::log::Observer> previous_;
};

}  // namespace testing_support
