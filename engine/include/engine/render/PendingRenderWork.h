#pragma once
// Work that waits for the next rendered frame (render-target files to
// write, captures). A headless view draws a frame only when this holds
// something.

#include <functional>
#include <vector>

namespace engine {

class PendingRenderWork {
public:
    static PendingRenderWork& instance();

    void add(std::function<void()> job);
    bool hasPending() const { return !jobs_.empty(); }
    std::size_t size() const { return jobs_.size(); }
    // Runs what was added before the call; jobs added meanwhile wait for the
    // next frame.
    void runAll();
    // Drops everything without running it (a fresh world per test).
    void clear();

private:
    std::vector<std::function<void()>> jobs_;
};

}  // namespace engine
