#pragma once
// Hair wash, level 10: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class HairWashView : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.firstStep = ActivityOptions::FirstStep::None;
        return o;
    }

    HairWashView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<HairWashView>(); }
};
