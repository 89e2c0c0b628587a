#pragma once
// Runs the engine thread's side of asynchronous work: drains the main-thread
// queue until a condition holds or a generous deadline passes.

#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/MainThreadQueue.h"

namespace testing_support {

inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // Nothing is run once `done` holds: a test may still walk away from work
    // that has posted its answer.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Waits for workers to post without running what they post.
inline bool waitForPosted(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (engine::MainThreadQueue::instance().pending() < count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testing_support
