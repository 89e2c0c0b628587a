#pragma once
// Sprites laid out the way every screen does: placed, scaled and added in one
// step.

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// A new sprite of `file` on `parent` at `position` (parent units), scaled
// `scaleX` x `scaleY`.
engine::Sprite* addScaledSprite(engine::Node* parent, const std::string& file, engine::Vec2 position, float scaleX,
                                float scaleY, int z = 0);

// A new sprite of `file` on `parent` at design point (x, y), positioned and
// scaled by the design scale `sx` x `sy`.
engine::Sprite* addDesignSprite(engine::Node* parent, const std::string& file, float x, float y, float sx, float sy);
