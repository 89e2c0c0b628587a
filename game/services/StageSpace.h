#pragma once
// Geometry across containers: boxes and points of nodes that sit in panels
// or rooms, expressed in one common space (the scene layer). A container that
// has slid away or is scaled to 0 takes its children with it, so they are hit
// where they are drawn and never where they stood.

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace stage {

// Far outside the screen: where a scene parks a sprite it hides.
inline constexpr engine::Vec2 kParkPosition{12345678848.0f, 12345678848.0f};

// The node's bounding box in `space`.
engine::Rect boxIn(const engine::Node* node, const engine::Node* space);
// The node's position (its anchor point) in `space`.
engine::Vec2 positionIn(const engine::Node* node, const engine::Node* space);
// `point` of the coordinates of `node`'s parent in `space`.
engine::Vec2 fromParentOf(const engine::Node* node, const engine::Node* space, engine::Vec2 point);
// `point` of `space` in the coordinates of `node`'s parent.
engine::Vec2 toParentOf(const engine::Node* node, const engine::Node* space, engine::Vec2 point);

// A box of no size (a node or container at scale 0) is never hit.
bool hasArea(const engine::Rect& box);
bool hits(const engine::Node* node, const engine::Node* space, engine::Vec2 point);
bool boxesMeet(const engine::Node* a, const engine::Node* b, const engine::Node* space);
bool meetsRect(const engine::Node* node, const engine::Node* space, const engine::Rect& rect);

// Puts `node` at `point` of `space`; false (and no move) when its parent is
// scaled to nothing.
bool placeAt(engine::Node* node, const engine::Node* space, engine::Vec2 point);

}  // namespace stage
