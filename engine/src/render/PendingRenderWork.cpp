#include "engine/render/PendingRenderWork.h"

namespace engine {

PendingRenderWork& PendingRenderWork::instance() {
    static PendingRenderWork work;
    return work;
}

void PendingRenderWork::add(std::function<void()> job) {
    if (job) {
        jobs_.push_back(std::move(job));
    }
}

void PendingRenderWork::runAll() {
    std::vector<std::function<void()>> jobs;
    jobs.swap(jobs_);
    for (auto& job : jobs) {
        job();
    }
}

void PendingRenderWork::clear() {
    std::vector<std::function<void()>> dropped;
    dropped.swap(jobs_);  // destroyed after the swap, in case a job's captures add work
}

}  // namespace engine
