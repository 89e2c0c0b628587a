#pragma once

#include "engine/scene/Scene.h"

class StartScreen : public engine::Layer {
public:
    static engine::Scene* createScene();
};
