#pragma once
// The Randal Mata na Lota pooja, level 9: the frame with an empty stage so far.

#include "services/ActivityScene.h"
#include "services/SceneFactory.h"

class RandalMatanaLotaView : public ActivityScene {
public:
    static ActivityOptions frameOptions() {
        ActivityOptions o;
        o.overlayOrder = ActivityOptions::OverlayOrder::ScreenFirst;
        o.particleZ = 99;
        o.hintZ = 99;
        o.firstStep = ActivityOptions::FirstStep::None;
        o.driver = ActivityOptions::Driver::HintOnly;
        o.dropTest = ActivityOptions::DropTest::PerStep;
        o.missHint = ActivityOptions::MissHint::OnArrival;
        return o;
    }

    RandalMatanaLotaView() : ActivityScene(frameOptions()) {}
    static engine::Scene* createScene() { return createSceneWith<RandalMatanaLotaView>(); }
};
