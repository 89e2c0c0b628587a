#pragma once
// Listeners for touches and keys. Touch listeners bound to a node run in the
// order of the nodes on screen, topmost first; one-by-one listeners run
// before all-at-once ones, and a touch a one-by-one listener swallows is
// taken out of what the all-at-once listeners see.

#include <functional>
#include <set>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;
class Touch;

class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    // Stops the event reaching the listeners after this one.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

enum class KeyCode { Unknown, Back, Escape, Backspace, Enter, Space, Menu };

class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard };
    Kind getKind() const { return kind_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long addedInDispatch_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    bool init() { return true; }

    // Return true to claim the touch: its moves and end then come here.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    bool owns(int touchId) const { return claimed_.count(touchId) != 0; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::set<int> claimed_;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce() : EventListener(Kind::TouchAllAtOnce) {}
    bool init() { return true; }

    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
