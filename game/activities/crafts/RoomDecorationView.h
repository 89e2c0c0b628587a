#pragma once
// Not built yet: an empty stage.

#include "services/SceneFactory.h"

class RoomDecorationView : public engine::Layer {
public:
    static engine::Scene* createScene() { return createSceneWith<RoomDecorationView>(); }
};
