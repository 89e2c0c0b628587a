#pragma once
// Not built yet: an empty stage.

#include "services/SceneFactory.h"

class RecipesLevelscreen : public engine::Layer {
public:
    static engine::Scene* createScene() { return createSceneWith<RecipesLevelscreen>(); }
};
