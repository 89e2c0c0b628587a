#pragma once
// Cake making, the first of the three cake scenes of level 7: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class CakeMakingView : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.writeRectAds = false;
        o.panelButtonsShown = PanelSkip;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.backKey = ActivityOptions::BackKey::Empty;
        return o;
    }

    CakeMakingView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<CakeMakingView>(); }
};
