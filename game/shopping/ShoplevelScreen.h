#pragma once
// The shopping street, level 3: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class ShoplevelScreen : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    ShoplevelScreen() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<ShoplevelScreen>(); }
};
