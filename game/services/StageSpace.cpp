/*
 * Converts boxes and points between a node's parent and a common space, then tests or places nodes
 * there. Everything rests on `parentToSpace`: the hit tests carry boxes forward through it, while
 * `toParentOf` and `placeAt` go back through its inverse. A null `space` means world coordinates.
 */
#include "services/StageSpace.h"

#include <cmath>

#include "engine/scene/Node.h"

using namespace engine;

namespace stage {

namespace {

// Parent space to `space`.
AffineTransform parentToSpace(const Node* node, const Node* space) {
    // A node's position and bounding box are already in its parent's coordinates, so the path
    // starts at the parent; starting at the node would apply its own transform twice. `node`
    // itself must not be null.
    const Node* parent = node->getParent();
    const AffineTransform toWorld = parent != nullptr ? parent->getNodeToWorldTransform() : AffineTransform::identity();
    const AffineTransform fromWorld = space != nullptr ? space->getWorldToNodeTransform() : AffineTransform::identity();
    return fromWorld.after(toWorld);
}

bool invertible(const AffineTransform& t) {
    // The determinant is the area scale: a parent at scale 0 gives 0 and is refused, as is a scale
    // of 1e-7 on both axes (about 1e-14). `fabs` lets mirrored parents, whose determinant is
    // negative, pass.
    const double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
    return std::isfinite(det) && std::fabs(det) > 1e-12;
}

}  // namespace

Rect boxIn(const Node* node, const Node* space) { return parentToSpace(node, space).apply(node->getBoundingBox()); }

Vec2 positionIn(const Node* node, const Node* space) { return fromParentOf(node, space, node->getPosition()); }

Vec2 fromParentOf(const Node* node, const Node* space, Vec2 point) { return parentToSpace(node, space).apply(point); }

Vec2 toParentOf(const Node* node, const Node* space, Vec2 point) {
    return parentToSpace(node, space).inverse().apply(point);
}

bool hasArea(const Rect& box) { return box.size.width > 0.0f && box.size.height > 0.0f; }

bool hits(const Node* node, const Node* space, Vec2 point) {
    if (node == nullptr) {
        return false;
    }
    const Rect box = boxIn(node, space);
    // The area test comes first because a box collapsed to a point or line could still touch
    // `point`.
    return hasArea(box) && box.containsPoint(point);
}

bool boxesMeet(const Node* a, const Node* b, const Node* space) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    const Rect ra = boxIn(a, space);
    const Rect rb = boxIn(b, space);
    return hasArea(ra) && hasArea(rb) && ra.intersectsRect(rb);
}

bool meetsRect(const Node* node, const Node* space, const Rect& rect) {
    if (node == nullptr) {
        return false;
    }
    const Rect box = boxIn(node, space);
    return hasArea(box) && hasArea(rect) && box.intersectsRect(rect);
}

bool placeAt(Node* node, const Node* space, Vec2 point) {
    if (node == nullptr) {
        return false;
    }
    const AffineTransform t = parentToSpace(node, space);
    // Checked before the inverse is taken, so a collapsed parent leaves the node's position
    // untouched.
    if (!invertible(t)) {
        return false;
    }
    node->setPosition(t.inverse().apply(point));
    return true;
}

}  // namespace stage
