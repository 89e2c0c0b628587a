#pragma once
// Return-gift packing, level 4: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class ReturnGiftPackingView : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.firstStep = ActivityOptions::FirstStep::None;
        return o;
    }

    ReturnGiftPackingView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<ReturnGiftPackingView>(); }
};
