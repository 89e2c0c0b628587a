/*
 * Tests a point against a node and builds the shrink-and-return action of a pressed button, which
 * the caller must run on its node.
 */
#include "services/ButtonPress.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

using namespace engine;

bool isHit(const Node* node, const Vec2& point) {
    if (node == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    return box.size.width > 0.0f && box.size.height > 0.0f && box.containsPoint(point);
}

Sequence* pressPulse(float seconds, float depth) {
    return Sequence::create(ScaleTo::create(seconds, depth), ScaleTo::create(seconds, 1.0f));
}

// The callback is the sequence's last step, so stopping the node's actions early means it does not
// run.
Sequence* pressPulse(float seconds, float depth, std::function<void()> then) {
    return Sequence::create(ScaleTo::create(seconds, depth), ScaleTo::create(seconds, 1.0f),
                            CallFunc::create(std::move(then)));
}

// ScaleTo takes absolute scales, so the depth is multiplied in: depth 0.9 at 0.5 x 0.8 shrinks to
// 0.45 x 0.72, then returns to 0.5 x 0.8.
Sequence* pressPulse(float seconds, float depth, float scaleX, float scaleY) {
    return Sequence::create(ScaleTo::create(seconds, depth * scaleX, depth * scaleY),
                            ScaleTo::create(seconds, scaleX, scaleY));
}

Sequence* pressPulse(float seconds, float depth, float scaleX, float scaleY, std::function<void()> then) {
    return Sequence::create(ScaleTo::create(seconds, depth * scaleX, depth * scaleY),
                            ScaleTo::create(seconds, scaleX, scaleY), CallFunc::create(std::move(then)));
}
