#pragma once
// Not built yet: an empty stage.

#include "services/SceneFactory.h"

class Dressup : public engine::Layer {
public:
    static engine::Scene* createScene() { return createSceneWith<Dressup>(); }
};
