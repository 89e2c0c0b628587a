/*
 * Creates a sprite, places and scales it and adds it to its parent, from either parent units or a
 * design point.
 */
#include "services/DesignSprite.h"

#include "engine/render/Sprite.h"

using namespace engine;

Sprite* addScaledSprite(Node* parent, const std::string& file, Vec2 position, float scaleX, float scaleY, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    parent->addChild(sprite, z);
    return sprite;
}

Sprite* addDesignSprite(Node* parent, const std::string& file, float x, float y, float sx, float sy) {
    // Design point (100, 50) at scale 2 x 1.5 lands at (200, 75), at the default z of 0.
    return addScaledSprite(parent, file, {x * sx, y * sy}, sx, sy);
}
