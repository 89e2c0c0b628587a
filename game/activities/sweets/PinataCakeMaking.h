#pragma once
// The pinata cake, the second cake scene of level 7: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class PinataCakeMaking : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.writeRectAds = false;
        o.panelButtonsShown = PanelSkip;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    PinataCakeMaking() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<PinataCakeMaking>(); }
};
