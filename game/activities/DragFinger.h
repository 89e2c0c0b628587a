#pragma once
// The one finger that drives a scene's drag. The finger that picked a tool
// is held until it lifts; other fingers are ignored meanwhile. When every
// finger that is down is new, the held one's end was lost (input held back
// during a transition) and its drag must end as a miss.

#include <vector>

namespace engine {
class Touch;
}

class DragFinger {
public:
    struct Began {
        engine::Touch* touch = nullptr;  // nullptr: ignore the event
        bool lostEnd = false;            // the held finger's drag ends first
    };

    Began began(const std::vector<engine::Touch*>& touches);
    // The touch of the held finger, or the first one while none is held.
    engine::Touch* of(const std::vector<engine::Touch*>& touches) const;
    void hold(const engine::Touch* touch);
    // True when `touch` was the held finger (it is let go).
    bool letGo(const engine::Touch* touch);
    bool isHolding() const { return held_ >= 0; }

private:
    int held_ = -1;
};
