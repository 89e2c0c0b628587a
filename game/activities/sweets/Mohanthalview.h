#pragma once
// Mohanthal, dish 4 of the food menu: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class Mohanthalview : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    Mohanthalview() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<Mohanthalview>(); }
};
