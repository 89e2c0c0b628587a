#pragma once
// Cake decoration, the third cake scene of level 7: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class CakeDecoration : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.writeRectAds = false;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    CakeDecoration() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<CakeDecoration>(); }
};
