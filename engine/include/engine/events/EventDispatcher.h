#pragma once
// Delivers touches and keys to listeners. Input is queued by the platform (or
// a test) and delivered at the input step of the frame.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchPoint {
    int id = 0;
    Vec2 location;
};

class EventDispatcher {
public:
    ~EventDispatcher();

    // Bound to a node: active while the node is running and not paused,
    // removed when the node is cleaned up.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Not bound: negative priorities run before node-bound listeners, others after.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    // The global switch: off, nothing is delivered (and queued input is dropped).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // --- Queued input (design points) ---
    void queueTouches(TouchPhase phase, std::vector<TouchPoint> points);
    void queueKeyReleased(KeyCode key);
    void queueKeyPressed(KeyCode key);
    // Delivers what was queued; while `inTransition` touches and keys are
    // dropped (a finger that lifts is still forgotten).
    void deliverQueued(Node* runningScene, bool inTransition);
    std::size_t queuedCount() const { return queue_.size(); }
    void clearQueue() { queue_.clear(); }

    // --- Immediate delivery ---
    void dispatchTouches(Node* runningScene, TouchPhase phase, const std::vector<TouchPoint>& points);
    void dispatchKey(KeyCode key, bool released);

    std::size_t listenerCount() const { return listeners_.size(); }
    // The node of every listener (nullptr for one of fixed priority), once for each (leak checks).
    std::vector<const Node*> listenerTargets() const;
    // Fingers currently down.
    std::size_t activeTouchCount() const { return touches_.size(); }
    // Drops fingers that are down (a scene change or a reset).
    void cancelAllTouches(Node* runningScene);

private:
    struct Queued {
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        std::vector<TouchPoint> points;
        KeyCode key = KeyCode::Unknown;
        bool released = true;
    };

    std::vector<EventListener*> orderedTouchListeners(Node* runningScene) const;
    bool isActive(const EventListener* l) const;

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<const Node*, bool> pausedNodes_;
    std::map<int, RefPtr<Touch>> touches_;
    std::vector<Queued> queue_;
    bool enabled_ = true;
    unsigned long long dispatchSerial_ = 0;
    int dispatchDepth_ = 0;
};

}  // namespace engine
