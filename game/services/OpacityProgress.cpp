/*
 * Counts progress in the sprite's own opacity and tag, so nothing is kept between calls.
 * `opacityMove` turns away calls that cannot count, then steps the opacity or ends the phase, and
 * `opacityProgress` reduces its answer to whether this call was the ending one.
 */
#include "services/OpacityProgress.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace {

bool reached(int opacity, const OpacityCounter& c) { return c.unit > 0 ? opacity >= c.limit : opacity <= c.limit; }

}  // namespace

bool opacityProgress(engine::Node* sprite, const engine::Rect& probeBox, const OpacityCounter& counter) {
    return opacityMove(sprite, probeBox, counter) == OpacityMove::Ended;
}

OpacityMove opacityMove(engine::Node* sprite, const engine::Rect& probeBox, const OpacityCounter& counter) {
    if (sprite == nullptr || counter.unit == 0) {
        return OpacityMove::Missed;
    }
    // With `Mark::Opacity` and no `endsAt`, no opacity counts as over, so the sprite keeps taking
    // moves.
    const bool over = counter.mark == OpacityCounter::Mark::Tag
                          ? sprite->getTag() == kFinishedPhaseTag
                          : counter.endsAt.has_value() && sprite->getOpacity() == *counter.endsAt;
    if (over || !probeBox.intersectsRect(sprite->getBoundingBox())) {
        return OpacityMove::Missed;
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
        // Read back after the write, so a wrapped value is what gets compared: from 250 with unit
        // 20 and limit 255, `Wrap` stores 14 and goes on counting, while `Stop` stores 255 and
        // ends.
        finished = counter.end == OpacityCounter::End::OnReaching && reached(sprite->getOpacity(), counter);
    }
    if (!finished) {
        return OpacityMove::Counted;
    }
    if (counter.endsAt) {
        sprite->setOpacity(*counter.endsAt);
    }
    if (counter.mark == OpacityCounter::Mark::Tag) {
        sprite->setTag(kFinishedPhaseTag);
    }
    return OpacityMove::Ended;
}
