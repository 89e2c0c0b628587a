#pragma once
// The scene factory every screen shares: a new scene holding a new,
// initialised layer of the class (or an empty scene when its init failed).

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

template <class LayerT>
engine::Scene* createSceneWith() {
    engine::Scene* scene = engine::Scene::create();
    if (scene != nullptr) {
        if (LayerT* layer = engine::makeAutoreleased<LayerT>()) {
            scene->addChild(layer);
        }
    }
    return scene;
}
