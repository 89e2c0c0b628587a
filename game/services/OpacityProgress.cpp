#include "services/OpacityProgress.h"

#include <algorithm>

#include "engine/scene/Node.h"

bool opacityProgress(engine::Node* sprite, const engine::Rect& probeBox, int unit, std::uint8_t threshold) {
    if (sprite == nullptr || unit == 0 || sprite->getTag() == kFinishedPhaseTag) {
        return false;
    }
    if (!probeBox.intersectsRect(sprite->getBoundingBox())) {
        return false;
    }
    const int next = std::clamp(static_cast<int>(sprite->getOpacity()) + unit, 0, 255);
    sprite->setOpacity(next);
    const std::uint8_t now = sprite->getOpacity();
    const bool finished = unit > 0 ? now >= threshold : now <= threshold;
    if (finished) {
        sprite->setTag(kFinishedPhaseTag);
    }
    return finished;
}
