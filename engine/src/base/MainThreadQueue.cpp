/*
 * Holds posted tasks under a mutex until drain runs them, in posting order, on the thread that
 * calls it.
 */
#include "engine/base/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // The lock is already released, so a task may itself call post; what it adds waits for the
    // next drain.
    for (auto& task : batch) {
        task();
    }
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
