/*
 * Remembers one finger by its touch id and finds it again in each event's touch list. began() only
 * proposes a touch; nothing is held until the caller passes it to hold().
 */
#include "activities/DragFinger.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

using namespace engine;

DragFinger::Began DragFinger::began(const std::vector<Touch*>& touches) {
    Began result;
    if (touches.empty()) {
        return result;
    }
    if (held_ >= 0) {
        const std::size_t down = Director::getInstance().getEventDispatcher().activeTouchCount();
        // Two fingers down with one of them new means an older finger is still there, so the event
        // is ignored. One down and one new means the held finger has gone, and its id is dropped.
        if (down > touches.size()) {
            return result;
        }
        held_ = -1;
        result.lostEnd = true;
    }
    result.touch = touches.front();
    return result;
}

Touch* DragFinger::of(const std::vector<Touch*>& touches) const {
    if (touches.empty()) {
        return nullptr;
    }
    if (held_ < 0) {
        return touches.front();
    }
    auto it = std::find_if(touches.begin(), touches.end(), [this](const Touch* t) { return t->getId() == held_; });
    return it != touches.end() ? *it : nullptr;
}

void DragFinger::hold(const Touch* touch) {
    if (touch != nullptr) {
        held_ = touch->getId();
    }
}

bool DragFinger::letGo(const Touch* touch) {
    if (touch == nullptr || touch->getId() != held_) {
        return false;
    }
    held_ = -1;
    return true;
}
