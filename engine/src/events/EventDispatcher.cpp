/*
 * Queues touches and keys and hands them to listeners when deliverQueued() is called.
 * dispatchTouches() and dispatchKey() walk a held copy of the listeners, so handlers may add or
 * remove listeners while an event is going out; isActive() then decides who still hears it. The
 * records in touches_ last from Began to Ended or Cancelled and tie the phases of one touch
 * together.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Check.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr const char* kTag = "EventDispatcher";

// Draw order of every node under `root`: later is higher on screen.
void collectDrawOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& order) {
    // The two loops below split the children at z-order 0, which works only on a sorted list.
    node->sortChildrenIfNeeded();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectDrawOrder(children[i], order);
    }
    // The map's size before insertion is the node's position: with children at z-orders -1 and 2,
    // the first child gets 0, the node 1 and the other child 2.
    order.emplace(node, order.size());
    for (; i < children.size(); ++i) {
        collectDrawOrder(children[i], order);
    }
}

}  // namespace

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // The null checks come first because the later checks read through both pointers.
    if (failIf(listener == nullptr, kTag, "addEventListener: no listener") ||
        failIf(node == nullptr, kTag, "addEventListener: a listener bound to no node") ||
        failIf(listener->registered_, kTag,
               [node] { return "addEventListener: a listener for " + node->getDescription() + " is already added"; }) ||
        failIf(node->isCleanedUp(), kTag, [node] {
            return "addEventListener: " + node->getDescription() +
                   " was removed with cleanup; its listener would never hear anything";
        })) {
        return;
    }
    // A second listener of a scene's kind would hand it every event twice.
    if (listener->kind_ != EventListener::Kind::TouchOneByOne) {
        const bool twice = std::any_of(listeners_.begin(), listeners_.end(), [&](const RefPtr<EventListener>& l) {
            return l->node_ == node && l->kind_ == listener->kind_;
        });
        // This only reports; the second listener is still added.
        failIf(twice, kTag, [node, listener] {
            return std::string("addEventListener: ") + node->getDescription() + " already has a " +
                   (listener->kind_ == EventListener::Kind::Keyboard ? "key" : "touch") +
                   " listener; it will hear every event twice";
        });
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    // A listener that a handler removes and adds again is still in the copy being walked. The
    // stamp lets isActive() keep it silent for the event in progress.
    listener->addedInDispatch_ = dispatchDepth_ > 0 ? dispatchSerial_ : 0;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (failIf(listener == nullptr, kTag, "addEventListener: no listener") ||
        failIf(listener->registered_, kTag, "addEventListener: the listener is already added")) {
        return;
    }
    // 0 is the band of the node-bound listeners; 1 comes right after it.
    failIf(priority == 0, kTag, "addEventListenerWithFixedPriority: priority 0 is taken by the scene graph; using 1");
    // A null node marks a fixed-priority listener for isActive() and orderedTouchListeners().
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    listener->registered_ = true;
    listener->addedInDispatch_ = dispatchDepth_ > 0 ? dispatchSerial_ : 0;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (failIf(listener == nullptr, kTag, "removeEventListener: no listener")) {
        return;
    }
    // A dispatch under way still holds the listener in its copy and skips it by this flag. It is
    // cleared before the erase, which may drop the last reference.
    listener->registered_ = false;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const RefPtr<EventListener>& l) { return l.get() == listener; }),
                     listeners_.end());
}

// Gives one entry per listener in order of adding, so a node with several listeners repeats and a
// fixed-priority listener gives null.
std::vector<const Node*> EventDispatcher::listenerTargets() const {
    std::vector<const Node*> out;
    out.reserve(listeners_.size());
    for (const auto& l : listeners_) {
        out.push_back(l->node_);
    }
    return out;
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::vector<RefPtr<EventListener>> keep;
    for (auto& l : listeners_) {
        if (l->node_ == node) {
            l->registered_ = false;
        } else {
            keep.push_back(l);
        }
    }
    // After the swap keep holds the old list, so removed listeners are released only on return,
    // when listeners_ and pausedNodes_ are both up to date.
    listeners_.swap(keep);
    pausedNodes_.erase(node);
}

// The pause belongs to the node, so listeners added to it later are silent too until it is
// resumed.
void EventDispatcher::pauseEventListenersForTarget(Node* node) { pausedNodes_[node] = true; }
void EventDispatcher::resumeEventListenersForTarget(Node* node) { pausedNodes_.erase(node); }

void EventDispatcher::removeAllEventListeners() {
    // Others may still hold these listeners; with the flag cleared they can be added again, to
    // this dispatcher or another.
    for (auto& l : listeners_) {
        l->registered_ = false;
    }
    listeners_.clear();
    pausedNodes_.clear();
}

// Asked right before each handler call, because an earlier handler may have removed, disabled or
// paused the listener.
bool EventDispatcher::isActive(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_) {
        return false;
    }
    if (dispatchDepth_ > 0 && l->addedInDispatch_ == dispatchSerial_) {
        return false;
    }
    if (l->node_ != nullptr) {
        return l->node_->isRunning() && pausedNodes_.count(l->node_) == 0;
    }
    return true;
}

std::vector<EventListener*> EventDispatcher::orderedTouchListeners(Node* runningScene) const {
    // Without a running scene the map stays empty, so every node-bound listener is left out and
    // only fixed-priority ones remain.
    std::unordered_map<const Node*, std::size_t> order;
    if (runningScene != nullptr) {
        collectDrawOrder(runningScene, order);
    }
    struct Item {
        EventListener* listener;
        int band;        // 0: fixed before, 1: scene graph, 2: fixed after
        long long rank;  // ascending within a band
        std::size_t added;
    };
    std::vector<Item> items;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        EventListener* l = listeners_[i].get();
        if (l->kind_ == EventListener::Kind::Keyboard) {
            continue;
        }
        if (l->node_ != nullptr) {
            auto it = order.find(l->node_);
            if (it == order.end()) {
                continue;  // not in the running scene
            }
            // Negating the draw position lets the topmost node hear first: positions 2 and 5
            // become ranks -2 and -5, and -5 sorts ahead.
            items.push_back({l, 1, -static_cast<long long>(it->second), i});
        } else {
            // Negative priorities are heard before the scene graph and positive ones after it, the
            // lower number first within each band.
            items.push_back({l, l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_, i});
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.band != b.band)
            return a.band < b.band;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.added < b.added;
    });
    std::vector<EventListener*> result;
    result.reserve(items.size());
    for (const Item& it : items) {
        result.push_back(it.listener);
    }
    return result;
}

void EventDispatcher::queueTouches(TouchPhase phase, std::vector<TouchPoint> points) {
    Queued q;
    q.phase = phase;
    q.points = std::move(points);
    queue_.push_back(std::move(q));
}

void EventDispatcher::queueKeyReleased(KeyCode key) {
    Queued q;
    q.isKey = true;
    q.key = key;
    q.released = true;
    queue_.push_back(std::move(q));
}

void EventDispatcher::queueKeyPressed(KeyCode key) {
    Queued q;
    q.isKey = true;
    q.key = key;
    q.released = false;
    queue_.push_back(std::move(q));
}

void EventDispatcher::deliverQueued(Node* runningScene, bool inTransition) {
    // Taken out first, so events queued by a handler wait for the next call instead of growing the
    // list being walked. The clear() gives the moved-from member a known empty state.
    auto batch = std::move(queue_);
    queue_.clear();
    for (auto& q : batch) {
        if (q.isKey) {
            // A key during a fade would reach both scenes: the one going out
            // would answer it and be released with what it opened.
            if (!inTransition) {
                dispatchKey(q.key, q.released);
            }
        } else if (!inTransition) {
            dispatchTouches(runningScene, q.phase, q.points);
        } else if (q.phase == TouchPhase::Ended || q.phase == TouchPhase::Cancelled) {
            // The lift is not told to any listener, but the finger's record must still go. A touch
            // that began during the fade never got a record, so its later phases are ignored even
            // after the fade.
            for (const auto& p : q.points) {
                touches_.erase(p.id);
            }
        }
    }
}

void EventDispatcher::dispatchTouches(Node* runningScene, TouchPhase phase, const std::vector<TouchPoint>& points) {
    if (!enabled_) {
        // Lifted fingers lose their records even while dispatching is off; otherwise the entries
        // would stay behind.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            for (const auto& p : points) {
                touches_.erase(p.id);
            }
        }
        return;
    }
    // Update the finger records.
    std::vector<RefPtr<Touch>> touches;
    for (const auto& p : points) {
        // Began makes a fresh record, replacing one with the same id. Other phases move the
        // existing record, and an id without one is skipped.
        auto it = touches_.find(p.id);
        if (phase == TouchPhase::Began) {
            RefPtr<Touch> t(new Touch(p.id, p.location));
            t->release();  // the handle holds the only reference
            touches_[p.id] = t;
            touches.push_back(t);
        } else if (it != touches_.end()) {
            it->second->moveTo(p.location);
            touches.push_back(it->second);
        }
    }
    if (touches.empty()) {
        return;
    }

    // The new serial sets this event apart from earlier ones, and the depth tells the add methods
    // that handlers are running.
    ++dispatchSerial_;
    ++dispatchDepth_;
    const auto ordered = orderedTouchListeners(runningScene);
    // The ordered list holds bare pointers; these handles keep each listener alive when a handler
    // removes it.
    std::vector<RefPtr<EventListener>> keep(ordered.begin(), ordered.end());
    // One event object serves the whole batch, so a handler that stops it also silences the
    // touches still to come and the all-at-once listeners.
    Event event(Event::Type::Touch);

    // One-by-one listeners first; each touch separately.
    std::vector<Touch*> forAll;
    for (auto& touch : touches) {
        bool swallowed = false;
        for (EventListener* l : ordered) {
            if (l->kind_ != EventListener::Kind::TouchOneByOne || !isActive(l) || event.isStopped()) {
                continue;
            }
            auto* one = static_cast<EventListenerTouchOneByOne*>(l);
            const int id = touch->getId();
            if (phase == TouchPhase::Began) {
                // The answer to Began decides what follows. True records the id as claimed, and if
                // the listener also swallows, no listener further down and no all-at-once listener
                // gets this touch.
                if (one->onTouchBegan && one->onTouchBegan(touch.get(), &event)) {
                    one->claimed_.insert(id);
                    if (one->swallow_) {
                        swallowed = true;
                        break;
                    }
                }
                continue;
            }
            // A listener that turned down Began, or was not there to hear it, is passed over for
            // the rest of the touch.
            if (!one->owns(id)) {
                continue;
            }
            if (phase == TouchPhase::Moved) {
                if (one->onTouchMoved)
                    one->onTouchMoved(touch.get(), &event);
            } else {
                // The claim is dropped before the handler runs, and also when the listener has no
                // handler for this phase.
                one->claimed_.erase(id);
                if (phase == TouchPhase::Ended && one->onTouchEnded) {
                    one->onTouchEnded(touch.get(), &event);
                } else if (phase == TouchPhase::Cancelled) {
                    if (one->onTouchCancelled) {
                        // A listener without a cancel handler gets its end handler instead, so it
                        // still learns that the touch is over.
                        one->onTouchCancelled(touch.get(), &event);
                    } else if (one->onTouchEnded) {
                        one->onTouchEnded(touch.get(), &event);
                    }
                }
            }
            // Later phases stop at a swallowing owner just as Began did. An owner that does not
            // swallow lets others that claimed the touch hear them as well.
            if (one->swallow_) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) {
            forAll.push_back(touch.get());
        }
    }

    // All-at-once listeners see every touch nobody swallowed.
    if (!forAll.empty()) {
        for (EventListener* l : ordered) {
            if (l->kind_ != EventListener::Kind::TouchAllAtOnce || !isActive(l) || event.isStopped()) {
                continue;
            }
            auto* all = static_cast<EventListenerTouchAllAtOnce*>(l);
            const auto* handler = &all->onTouchesBegan;
            if (phase == TouchPhase::Moved)
                handler = &all->onTouchesMoved;
            if (phase == TouchPhase::Ended)
                handler = &all->onTouchesEnded;
            if (phase == TouchPhase::Cancelled)
                handler = &all->onTouchesCancelled;
            if (*handler) {
                // Called through a copy, so a handler that replaces its own callback does not
                // destroy the function it is running in.
                auto h = *handler;
                h(forAll, &event);
            }
        }
    }
    --dispatchDepth_;

    // Records are dropped only after all handlers have run, and the local handles keep the touch
    // objects alive until then.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (auto& t : touches) {
            touches_.erase(t->getId());
        }
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool released) {
    if (!enabled_) {
        return;
    }
    ++dispatchSerial_;
    ++dispatchDepth_;
    // Key listeners hear in order of adding; neither draw order nor fixed priority counts here.
    // The handles keep them alive if a handler removes them.
    std::vector<RefPtr<EventListener>> keep;
    for (auto& l : listeners_) {
        if (l->kind_ == EventListener::Kind::Keyboard) {
            keep.push_back(l);
        }
    }
    Event event(Event::Type::Keyboard);
    for (auto& l : keep) {
        if (!isActive(l.get()) || event.isStopped()) {
            continue;
        }
        auto* k = static_cast<EventListenerKeyboard*>(l.get());
        // A copy, for the same reason as with the touch handlers: the callback may be replaced
        // while it runs.
        auto handler = released ? k->onKeyReleased : k->onKeyPressed;
        if (handler) {
            handler(key, &event);
        }
    }
    --dispatchDepth_;
}

void EventDispatcher::cancelAllTouches(Node* runningScene) {
    if (touches_.empty()) {
        return;
    }
    // The points are gathered first because dispatchTouches() erases from touches_. With
    // dispatching off, the records go but no handler is told.
    std::vector<TouchPoint> points;
    for (auto& [id, t] : touches_) {
        points.push_back({id, t->getLocation()});
    }
    dispatchTouches(runningScene, TouchPhase::Cancelled, points);
    touches_.clear();
}

}  // namespace engine
