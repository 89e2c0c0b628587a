#pragma once
// Per-frame updates and keyed timers of nodes.
//
// A timer made during a frame is first considered on the next frame, so a
// delay of 0 fires on the next frame. Scheduling a key that is still pending
// for the same node adds no second timer and does not restart it; a repeating
// timer takes the new interval from its next firing. Overshoot carries into
// the next interval, and a timer fires at most once per frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // `repeat` more firings after the first (REPEAT_FOREVER: no end).
    void schedule(Node* target, Callback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(Node* target, const std::string& key);
    // Timers and the update of the target.
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    // Any timer or the update pending for the target.
    bool hasCallbacksFor(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Marks the start of a frame: what is made from now on waits for the next.
    void beginFrame(std::uint64_t frame) { currentFrame_ = frame; }
    // Runs the updates, then the timers, of this frame.
    void tick(float dt, std::uint64_t frame);

    std::size_t timerCount() const;
    // The target of every pending timer and update, once for each (leak checks).
    std::vector<const Node*> callbackTargets() const;
    void clear();

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0.0;
        double firstDelay = 0.0;
        unsigned repeat = 0;
        unsigned fired = 0;
        double elapsed = 0.0;
        bool waitingFirst = true;
        bool dead = false;
        std::uint64_t madeInFrame = 0;
    };
    struct Update {
        Node* target = nullptr;
        bool dead = false;
        std::uint64_t madeInFrame = 0;
    };

    Timer* find(const Node* target, const std::string& key);
    const Timer* find(const Node* target, const std::string& key) const;
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<Update> updates_;
    std::unordered_set<const Node*> paused_;
    std::uint64_t currentFrame_ = 0;
    bool ticking_ = false;
};

}  // namespace engine
