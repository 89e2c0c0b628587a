#pragma once
// Not built yet: an empty stage.

#include "services/SceneFactory.h"

class PanchmasiView_Hand : public engine::Layer {
public:
    static engine::Scene* createScene() { return createSceneWith<PanchmasiView_Hand>(); }
};
