#pragma once
// Mehndi, level 6: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class MehndiDecorationView : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.firstStep = ActivityOptions::FirstStep::None;
        return o;
    }

    MehndiDecorationView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<MehndiDecorationView>(); }
};
