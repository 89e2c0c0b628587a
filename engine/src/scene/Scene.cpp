/*
 * Scenes and layers start as large as the director's window, turning and scaling about their
 * centre while their position places the corner.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Node* Scene::getTopLayer() const {
    const auto& children = getChildren();
    // The list is sorted, so this is the child of lowest z.
    return children.empty() ? nullptr : children.front();
}

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace engine
