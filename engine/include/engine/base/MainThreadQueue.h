#pragma once
// Work posted from worker threads, run on the engine thread when the director
// drains the queue at the start of a frame.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    // Thread-safe.
    void post(std::function<void()> task);
    // Engine thread: runs what was posted before the call; tasks posted while
    // draining wait for the next drain.
    void drain();
    // Drops what is pending without running it (a fresh world per test).
    void clear();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
