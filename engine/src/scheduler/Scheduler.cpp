/*
 * Runs per-frame updates and keyed timers for nodes, once per tick, updates before timers. Entries
 * are never erased during a tick: they are marked dead, skipped, and swept by compact once the
 * loops are done. Targets are raw pointers that the scheduler does not keep alive between ticks,
 * so a node must unschedule itself before it dies.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Frame sizes are floats; a tiny slack keeps 30 frames of 1/60 s equal to 0.5 s.
constexpr double kSlack = 1e-6;
}  // namespace

void Scheduler::scheduleUpdate(Node* target) {
    // A second request changes nothing, so a node gets one update per frame. A dead entry does not
    // count, so stopping and restarting within a tick works.
    for (auto& u : updates_) {
        if (u.target == target && !u.dead) {
            return;
        }
    }
    updates_.push_back({target, false, currentFrame_});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_) {
        if (u.target == target) {
            u.dead = true;
        }
    }
    if (!ticking_) {
        compact();
    }
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const Update& u) { return u.target == target && !u.dead; });
}

// Skips dead timers, so a key is free again as soon as its timer has been unscheduled or has fired
// for the last time.
Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) {
    for (auto& t : timers_) {
        if (!t->dead && t->target == target && t->key == key) {
            return t.get();
        }
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::schedule(Node* target, Callback callback, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (Timer* existing = find(target, key)) {
        // Pending: keep its timing, take the new interval from its next firing.
        existing->interval = std::max(0.0f, interval);
        existing->callback = std::move(callback);
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = std::max(0.0f, interval);
    t->firstDelay = std::max(0.0f, delay);
    t->repeat = repeat;
    t->madeInFrame = currentFrame_;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = find(target, key)) {
        t->dead = true;
    }
    if (!ticking_) {
        compact();
    }
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_) {
        if (t->target == target) {
            t->dead = true;
        }
    }
    for (auto& u : updates_) {
        if (u.target == target) {
            u.dead = true;
        }
    }
    if (!ticking_) {
        compact();
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const { return find(target, key) != nullptr; }

bool Scheduler::hasCallbacksFor(const Node* target) const {
    return isUpdateScheduled(target) || std::any_of(timers_.begin(), timers_.end(), [target](const auto& t) {
               return !t->dead && t->target == target;
           });
}

// Kept apart from the callbacks: whatever is scheduled later for a paused target waits too.
void Scheduler::pauseTarget(Node* target) { paused_.insert(target); }
void Scheduler::resumeTarget(Node* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(const Node* target) const { return paused_.count(target) != 0; }

void Scheduler::tick(float dt, std::uint64_t frame) {
    currentFrame_ = frame;
    ticking_ = true;
    // Updates first. Index loops: callbacks may schedule more.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        // A copy, because update may schedule more and so move the vector's storage.
        const Update u = updates_[i];
        // Something scheduled during frame 7 first runs in frame 8, even though the loop would
        // reach it in frame 7.
        if (u.dead || u.madeInFrame >= frame || isTargetPaused(u.target)) {
            continue;
        }
        RefPtr<Node> keep(u.target);
        u.target->update(dt);
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        // This pointer stays good if the vector grows, since each timer is its own allocation.
        Timer* t = timers_[i].get();
        if (t->dead || t->madeInFrame >= frame || isTargetPaused(t->target)) {
            continue;
        }
        t->elapsed += dt;
        // The first firing waits for the delay, later ones for the interval.
        const double due = t->waitingFirst ? t->firstDelay : t->interval;
        if (t->elapsed + kSlack < due) {
            continue;
        }
        // The excess carries over so that timers do not drift: due 0.5 with 0.52 elapsed leaves
        // 0.02. A timer fires at most once per tick; after a long frame it catches up over the
        // next ones.
        t->elapsed = std::max(0.0, t->elapsed - due);
        t->waitingFirst = false;
        // Checked before counting: with repeat 2 the values 0, 1 and 2 of fired each give a
        // firing, and the third is the last.
        const bool last = t->repeat != REPEAT_FOREVER && t->fired >= t->repeat;
        ++t->fired;
        if (last) {
            t->dead = true;
        }
        // The callback may remove the node from its parent; this reference keeps it alive until
        // the call is over.
        RefPtr<Node> keep(t->target);
        Callback cb = t->callback;  // the timer may be unscheduled from inside
        // Callbacks receive the planned time, not the frame's dt.
        const float firedDt = static_cast<float>(due);
        cb(firedDt);
    }
    ticking_ = false;
    compact();
}

void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->dead; }), timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.dead; }),
                   updates_.end());
}

// Dead timers linger until the tick ends, so they are left out of the count.
std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

// Lists a target once per live callback, so a node with two timers and an update appears three
// times.
std::vector<const Node*> Scheduler::callbackTargets() const {
    std::vector<const Node*> out;
    for (const auto& t : timers_) {
        if (!t->dead) {
            out.push_back(t->target);
        }
    }
    for (const Update& u : updates_) {
        if (!u.dead) {
            out.push_back(u.target);
        }
    }
    return out;
}

void Scheduler::clear() {
    timers_.clear();
    updates_.clear();
    paused_.clear();
}

}  // namespace engine
