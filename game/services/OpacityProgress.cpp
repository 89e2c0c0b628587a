#include "services/OpacityProgress.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace {

bool reached(int opacity, const OpacityCounter& c) { return c.unit > 0 ? opacity >= c.limit : opacity <= c.limit; }

}  // namespace

bool opacityProgress(engine::Node* sprite, const engine::Rect& probeBox, const OpacityCounter& counter) {
    if (sprite == nullptr || counter.unit == 0 || sprite->getTag() == kFinishedPhaseTag) {
        return false;
    }
    if (!probeBox.intersectsRect(sprite->getBoundingBox())) {
        return false;
    }
    bool finished = false;
    if (counter.end == OpacityCounter::End::OnFinding && reached(sprite->getOpacity(), counter)) {
        finished = true;
    } else {
        int next = static_cast<int>(sprite->getOpacity()) + counter.unit;
        if (counter.past == OpacityCounter::Past::Stop) {
            next = std::clamp(next, 0, 255);
        }
        sprite->setOpacity(next);  // the node keeps the low eight bits
        finished = counter.end == OpacityCounter::End::OnReaching && reached(sprite->getOpacity(), counter);
    }
    if (finished) {
        sprite->setTag(kFinishedPhaseTag);
    }
    return finished;
}
