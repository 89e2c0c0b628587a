#pragma once
// The jewellery shop: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class JewelleryShop : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    JewelleryShop() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<JewelleryShop>(); }
};
