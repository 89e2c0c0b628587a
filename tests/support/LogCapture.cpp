/*
 * Routes log records through a chain of observers: each capture or guard installs its own, keeps
 * the one it replaced and calls that first. A WarningGuard below a LogCapture therefore still sees
 * every record, and a process-wide count of expecting captures tells it whether to fail the test.
 * Since each destructor puts back what it found, they must be destroyed in reverse order of
 * creation.
 */
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <utility>

namespace testing_support {
namespace {

// A count rather than a flag, so when two expecting captures are nested, ending the inner one
// leaves warnings expected.
std::atomic<int>& expectingCaptures() {
    static std::atomic<int> count{0};
    return count;
}

const char* topicName(engine::log::Topic topic) {
    switch (topic) {
        case engine::log::Topic::General: return "warning";
        case engine::log::Topic::MissingAsset: return "missing asset";
        case engine::log::Topic::Misuse: return "misuse";
    }
    return "?";
}

}  // namespace

LogCapture::LogCapture(Warnings warnings) : expecting_(warnings == Warnings::Expected) {
    engine::log::resetOnce();
    if (expecting_) {
        ++expectingCaptures();
    }
    // The observer sees the topic; the sink only keeps the line from stderr.
    previous_ = engine::log::setSink([](engine::log::Level, std::string_view, std::string_view) {});
    previousObserver_ = engine::log::setObserver([this](const engine::log::Record& r) {
        // The earlier observer runs before the lock is taken, so it may read this capture without
        // deadlocking on mutex_.
        if (previousObserver_) {
            previousObserver_(r);
        }
        std::lock_guard lock(mutex_);
        // Tag and message are copied into strings, so the stored line does not depend on the
        // record after the call.
        lines_.push_back({r.level, r.topic, std::string(r.tag), std::string(r.message)});
    });
}

LogCapture::~LogCapture() {
    engine::log::setObserver(std::move(previousObserver_));
    engine::log::setSink(std::move(previous_));
    if (expecting_) {
        --expectingCaptures();
    }
    engine::log::resetOnce();
}

std::vector<std::string> LogCapture::warnings() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Line& line : lines_) {
        if (line.level == engine::log::Level::Warning || line.level == engine::log::Level::Error) {
            out.push_back(line.message);
        }
    }
    return out;
}

std::vector<std::string> LogCapture::faults() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Line& line : lines_) {
        const bool warning = line.level == engine::log::Level::Warning || line.level == engine::log::Level::Error;
        if (warning && line.topic != engine::log::Topic::MissingAsset) {
            out.push_back(line.message);
        }
    }
    return out;
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::messagesStartingWith(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Line& line : lines_) {
        // Searching backwards from position 0 can match only at the start; an empty prefix matches
        // every line.
        if (line.message.rfind(prefix, 0) == 0) {
            out.push_back(line.message);
        }
    }
    return out;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

bool LogCapture::expectingWarnings() { return expectingCaptures().load() > 0; }

// The replaced observer is known only once setObserver returns, after the lambda has been built.
// The lambda therefore shares a holder that starts empty and is filled by the assignment.
WarningGuard::WarningGuard() : previous_(std::make_shared<engine::log::Observer>()) {
    *previous_ = engine::log::setObserver([previous = previous_](const engine::log::Record& r) {
        if (*previous) {
            (*previous)(r);
        }
        const bool warning = r.level == engine::log::Level::Warning || r.level == engine::log::Level::Error;
        if (!warning || r.topic == engine::log::Topic::MissingAsset || LogCapture::expectingWarnings()) {
            return;
        }
        // This is a non-fatal failure: the test is marked failed but runs on.
        ADD_FAILURE() << "unexpected " << topicName(r.topic) << " [" << r.tag << "] " << r.message
                      << "\n(a test that expects it declares a testing_support::LogCapture)";
    });
}

WarningGuard::~WarningGuard() { engine::log::setObserver(std::move(*previous_)); }

}  // namespace testing_support
