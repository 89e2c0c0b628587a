#pragma once
// What the screens' buttons share: the hit test of a tap and the press
// pulse a button plays when tapped.

#include <functional>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sequence;
}  // namespace engine

// A node of no size (nothing, or at scale 0) is never hit, even on its own
// position.
bool isHit(const engine::Node* node, const engine::Vec2& point);

// Shrinks to `depth` over `seconds`, then grows back to 1 over `seconds`;
// `then` runs after.
engine::Sequence* pressPulse(float seconds, float depth);
engine::Sequence* pressPulse(float seconds, float depth, std::function<void()> then);

// The same for a button drawn at the design scale `scaleX` x `scaleY`.
engine::Sequence* pressPulse(float seconds, float depth, float scaleX, float scaleY);
engine::Sequence* pressPulse(float seconds, float depth, float scaleX, float scaleY, std::function<void()> then);
