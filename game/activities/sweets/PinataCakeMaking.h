#pragma once
// Not built yet: an empty stage.

#include "services/SceneFactory.h"

class PinataCakeMaking : public engine::Layer {
public:
    static engine::Scene* createScene() { return createSceneWith<PinataCakeMaking>(); }
};
